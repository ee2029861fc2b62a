/*
 * Readies libxml2's global parser state through xmlInitParser before threads parse.
 */
#include "model/XmlReady.h"

#include <libxml/parser.h>

namespace kelvaro
{

void MakeXmlReady()
{
    xmlInitParser();
}

} // namespace kelvaro
