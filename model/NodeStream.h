#pragma once
#include <QByteArray>
#include <QString>
#include <libxml/parser.h>

namespace kelvaro
{

// An element's start as the parser reports it; valid only during the report.
class StreamElement
{
public:
    StreamElement(xmlParserCtxt* context, const xmlChar* localName, const xmlChar* prefix,
                  const xmlChar* uri, int attributeCount, int defaulted,
                  const xmlChar** attributes);

    // Whether the element is named `name`, one of NodeStream::Name's.
    bool Is(const xmlChar* name) const { return name_ == name; }
    // The value of the attribute named `name` (one of NodeStream::Name's) as
    // the tree's xmlGetProp reads it, references resolved; empty when the
    // element has none. UTF-8.
    QByteArray Value(const xmlChar* name) const;

private:
    xmlParserCtxt* context_;
    const xmlChar* name_;    // null when the tree names it "prefix:name"
    int count_;              // attributes written in the start tag
    const xmlChar** values_; // libxml2's five pointers per attribute
};

// Reports the nodes of a document in document order while libxml2 parses it,
// as its tree would hold them but without building the tree: an element, and
// every other child node but layout, that is text of white space only. Text
// and CDATA sections that the tree joins are one node. Parsed with the chart
// reader's options, never over the network; a text that declares a document
// type (DOCTYPE) is refused there, before any of its declarations is read.
class NodeStream
{
public:
    virtual ~NodeStream() = default;

    // False when the text is no well-formed document or the parse was stopped.
    bool Parse(const QByteArray& text);
    // Whether the last parse ended at a document type declaration.
    bool TypeDeclared() const { return typeDeclared_; }
    // What an exception thrown by a report said; the reports end with it.
    const QString& Failure() const { return failure_; }

protected:
    // Depth 0 is the document element, 1 its children, and so on.
    virtual void StartElement(int depth, const StreamElement& element) = 0;
    virtual void EndElement(int depth) = 0;
    virtual void OtherNode(int depth, bool comment) = 0;
    // Called when a parse starts, for the names to compare with.
    virtual void Begin() = 0;

    // The name as the parse of the moment holds it, for StreamElement.
    const xmlChar* Name(const char* name) const;
    // Ends the parse at once.
    void Stop();
    // No more reports; the rest is still parsed for its well-formedness.
    void Mute() { muted_ = true; }

private:
    struct Callbacks;
    enum class Run { None, Text, Cdata };

    void Characters(const xmlChar* text, int length, Run kind);
    void EndRun();
    void Node(bool comment);
    void ElementStarts(const StreamElement& element);
    void ElementEnds();
    template <typename Report> void Guarded(Report report);

    xmlParserCtxt* context_ = nullptr;
    int depth_ = -1; // of the open element; -1 outside the document element
    Run run_ = Run::None;
    bool runBlank_ = true;
    bool muted_ = false;
    bool typeDeclared_ = false;
    QString failure_;
};

} // namespace kelvaro
