#include "model/DocumentRoot.h"

#include "common/CodePage.h"

#include <libxml/parser.h>

namespace kelvaro
{

DocumentRoot::DocumentRoot(const QByteArray& text)
{
    if (text.isEmpty())
        return;
    UseCodePageForXml();
    constexpr int options =
        XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    reader_.reset(
        xmlReaderForMemory(text.constData(), int(text.size()), nullptr, nullptr, options));
    if (!reader_)
        return;
    while ((status_ = xmlTextReaderRead(reader_.get())) == 1) {
        if (xmlTextReaderNodeType(reader_.get()) == XML_READER_TYPE_ELEMENT) {
            root_ = xmlTextReaderCurrentNode(reader_.get());
            return;
        }
    }
}

bool DocumentRoot::WellFormed()
{
    while (status_ == 1)
        status_ = xmlTextReaderRead(reader_.get());
    return status_ == 0;
}

} // namespace kelvaro
