#pragma once
#include <QString>
#include <libxml/tree.h>

namespace kelvaro
{

// The attribute's value; "" when the node or the attribute is missing.
QString GetAttributeText(const xmlNode* node, const char* name);

} // namespace kelvaro
