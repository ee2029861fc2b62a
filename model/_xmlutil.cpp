/*
 * Reads an element's attribute into a QString through libxml2.
 */
#include "model/_xmlutil.h"

#include <memory>

namespace kelvaro
{

namespace
{

struct XmlCharFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};

} // namespace

QString GetAttributeText(const xmlNode* node, const char* name)
{
    if (!node)
        return {};
    // The unique_ptr frees xmlGetProp's result with xmlFree when it leaves scope, after the
    // conversion.
    const std::unique_ptr<xmlChar, XmlCharFree> value(
        xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)));
    return value ? QString::fromUtf8(reinterpret_cast<const char*>(value.get())) : QString();
}

} // namespace kelvaro
