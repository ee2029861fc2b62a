#pragma once
#include <QByteArray>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <memory>

namespace kelvaro
{

// The document element of a chart document, read before the rest of the text
// is parsed: what a document names can be told without reading its days.
class DocumentRoot
{
public:
    explicit DocumentRoot(const QByteArray& text);

    // The document element with its attributes (its children are not parsed
    // yet); null when the text has none.
    const xmlNode* Root() const { return root_; }
    // The text declares a document type (DOCTYPE): no chart does, and it is
    // parsed no further than that declaration, so it has no root.
    bool TypeDeclared() const { return typeDeclared_; }
    // Parses the rest of the text; false when the text is not a well-formed
    // document, whatever was read of it.
    bool WellFormed();

private:
    struct ReaderFree {
        void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
    };

    std::unique_ptr<xmlTextReader, ReaderFree> reader_;
    xmlNode* root_ = nullptr;
    bool typeDeclared_ = false;
    int status_ = -1; // of the last step: 1 on a node, 0 at the end, -1 broken
};

} // namespace kelvaro
