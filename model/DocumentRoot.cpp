/*
 * Reads a chart text only as far as its document element. A prolog pass first looks for a document
 * type declaration, and when it finds none, a libxml2 text reader steps to the first element and
 * stops there. WellFormed later resumes that same reader, with status_ carrying the reader's last
 * step result between the two calls.
 */
#include "model/DocumentRoot.h"

#include "common/CodePage.h"
#include "model/NodeStream.h"

#include <libxml/parser.h>

namespace kelvaro
{

namespace
{

// Parses up to the document element's start tag, or to a document type
// declaration, whichever comes first.
class Prolog final : public NodeStream
{
    void Begin() override {}
    void StartElement(int, const StreamElement&) override { Stop(); }
    void EndElement(int) override {}
    void OtherNode(int, bool) override {}
};

bool DeclaresType(const QByteArray& text)
{
    Prolog prolog;
    prolog.Parse(text);
    return prolog.TypeDeclared();
}

} // namespace

DocumentRoot::DocumentRoot(const QByteArray& text)
{
    if (text.isEmpty())
        return;
    typeDeclared_ = DeclaresType(text);
    if (typeDeclared_)
        return;
    UseCodePageForXml();
    constexpr int options =
        XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    reader_.reset(
        xmlReaderForMemory(text.constData(), int(text.size()), nullptr, nullptr, options));
    if (!reader_)
        return;
    // Each step returns 1 while on a node. If the text holds no element, status_ ends at 0 or -1
    // and root_ stays null.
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
    // Empty or type-declaring text never moves status_ from -1, so the answer is false and the
    // absent reader is never stepped.
    return status_ == 0;
}

} // namespace kelvaro
