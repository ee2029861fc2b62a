#include "model/NodeStream.h"

#include "common/CodePage.h"

#include <libxml/SAX2.h>
#include <libxml/chvalid.h>
#include <libxml/parserInternals.h>
#include <libxml/valid.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

namespace kelvaro
{

namespace
{

constexpr int ParseOptions =
    XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// An element or attribute with a prefix that no namespace declares is named
// "prefix:name" in the tree, which none of the names looked for is.
bool NamedAsLocal(const xmlChar* prefix, const xmlChar* uri)
{
    return prefix == nullptr || uri != nullptr;
}

bool IsBlank(const xmlChar* text, int length)
{
    for (int i = 0; i < length; ++i) {
        if (!xmlIsBlank_ch(text[i]))
            return false;
    }
    return true;
}

QByteArray Taken(xmlChar* text)
{
    QByteArray bytes(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return bytes;
}

// An attribute value as the parser hands it over holds "&#38;" for each
// ampersand and "&name;" for each entity it did not substitute; the tree turns
// it into a list of text and entity nodes, which xmlGetProp joins again.
QByteArray AttributeText(xmlDoc* document, const xmlChar* begin, const xmlChar* end)
{
    const auto length = int(end - begin);
    if (!std::memchr(begin, '&', size_t(length)))
        return QByteArray::fromRawData(reinterpret_cast<const char*>(begin), length);
    xmlNode* list = xmlStringLenGetNodeList(document, begin, length);
    xmlChar* joined = xmlNodeListGetString(document, list, 1);
    xmlFreeNodeList(list);
    return joined ? Taken(joined) : QByteArray();
}

// Bytes that are no text in the document's encoding end the parse as if the
// text ended there, which after the document element still looks well-formed.
bool UnreadableBytes(const xmlParserCtxt& context)
{
    return context.input && context.input->buf && context.input->buf->error != 0;
}

// The text handed to the parser a block at a time, as it reads on: a copy of
// a long chart at once would cost as much memory again.
struct TextSource {
    const QByteArray& text;
    qsizetype at = 0;

    static int Read(void* context, char* buffer, int length)
    {
        auto* source = static_cast<TextSource*>(context);
        const auto count = int(std::min<qsizetype>(length, source->text.size() - source->at));
        std::memcpy(buffer, source->text.constData() + source->at, size_t(count));
        source->at += count;
        return count;
    }
};

struct ContextFree {
    void operator()(xmlParserCtxt* context) const
    {
        xmlFreeDoc(context->myDoc);
        context->myDoc = nullptr;
        xmlFreeParserCtxt(context);
    }
};

} // namespace

StreamElement::StreamElement(xmlParserCtxt* context, const xmlChar* localName,
                             const xmlChar* prefix, const xmlChar* uri, int attributeCount,
                             int defaulted, const xmlChar** attributes)
    : context_(context), name_(NamedAsLocal(prefix, uri) ? localName : nullptr),
      localName_(localName), prefix_(name_ ? nullptr : prefix), count_(attributeCount - defaulted),
      values_(attributes)
{
}

// Defaulted attributes are left out of the tree; xmlGetProp finds their
// declaration instead.
QByteArray StreamElement::Value(const xmlChar* name) const
{
    for (int i = 0; i < count_; ++i) {
        const xmlChar** attribute = values_ + 5 * i;
        if (attribute[0] == name && NamedAsLocal(attribute[1], attribute[2]))
            return AttributeText(context_->myDoc, attribute[3], attribute[4]);
    }
    return DtdDefault(name);
}

QByteArray StreamElement::DtdDefault(const xmlChar* name) const
{
    const xmlDoc* document = context_->myDoc;
    if (!document || !document->intSubset)
        return {};
    xmlChar buffer[64];
    xmlChar* element = xmlBuildQName(localName_, prefix_, buffer, sizeof buffer);
    const xmlAttribute* declared = xmlGetDtdAttrDesc(document->intSubset, element, name);
    QByteArray value;
    if (declared && declared->defaultValue)
        value = QByteArray(reinterpret_cast<const char*>(declared->defaultValue));
    if (element != buffer && element != localName_)
        xmlFree(element);
    return value;
}

// libxml2's callbacks. While it checks the content of an entity, or reads the
// document's DTD, its own tree building does the work: that is how the tree
// gets its entities' content, which attribute values refer to.
struct NodeStream::Callbacks {
    static NodeStream* Of(void* context)
    {
        auto* parser = static_cast<xmlParserCtxt*>(context);
        if (parser->node || parser->inSubset)
            return nullptr;
        return static_cast<NodeStream*>(parser->_private);
    }

    static void StartElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                             const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                             int attributeCount, int defaulted, const xmlChar** attributes)
    {
        NodeStream* stream = Of(context);
        if (!stream) {
            xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces,
                                  attributeCount, defaulted, attributes);
            return;
        }
        stream->ElementStarts(StreamElement(stream->context_, localName, prefix, uri,
                                            attributeCount, defaulted, attributes));
    }

    static void EndElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                           const xmlChar* uri)
    {
        if (NodeStream* stream = Of(context))
            stream->ElementEnds();
        else
            xmlSAX2EndElementNs(context, localName, prefix, uri);
    }

    static void Characters(void* context, const xmlChar* text, int length)
    {
        if (NodeStream* stream = Of(context))
            stream->Characters(text, length, Run::Text);
        else
            xmlSAX2Characters(context, text, length);
    }

    static void Cdata(void* context, const xmlChar* text, int length)
    {
        if (NodeStream* stream = Of(context))
            stream->Characters(text, length, Run::Cdata);
        else
            xmlSAX2CDataBlock(context, text, length);
    }

    static void Comment(void* context, const xmlChar* text)
    {
        if (NodeStream* stream = Of(context))
            stream->Node(true);
        else
            xmlSAX2Comment(context, text);
    }

    static void Instruction(void* context, const xmlChar* target, const xmlChar* data)
    {
        if (NodeStream* stream = Of(context))
            stream->Node(false);
        else
            xmlSAX2ProcessingInstruction(context, target, data);
    }

    static void Reference(void* context, const xmlChar* name)
    {
        if (NodeStream* stream = Of(context))
            stream->Node(false);
        else
            xmlSAX2Reference(context, name);
    }
};

bool NodeStream::Parse(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    UseCodePageForXml();
    TextSource source{text};
    const std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlCreateIOParserCtxt(
        nullptr, nullptr, TextSource::Read, nullptr, &source, XML_CHAR_ENCODING_NONE));
    if (!context)
        return false;
    xmlSAXHandler& sax = *context->sax;
    sax.startElementNs = Callbacks::StartElement;
    sax.endElementNs = Callbacks::EndElement;
    sax.characters = Callbacks::Characters;
    sax.cdataBlock = Callbacks::Cdata;
    sax.comment = Callbacks::Comment;
    sax.processingInstruction = Callbacks::Instruction;
    sax.reference = Callbacks::Reference;
    xmlCtxtUseOptions(context.get(), ParseOptions);
    context->_private = this;
    context_ = context.get();
    depth_ = -1;
    run_ = Run::None;
    muted_ = false;
    failure_.clear();
    Begin();
    xmlParseDocument(context.get());
    const bool wellFormed =
        context->wellFormed && context->errNo != XML_ERR_USER_STOP && !UnreadableBytes(*context);
    context_ = nullptr;
    return wellFormed;
}

const xmlChar* NodeStream::Name(const char* name) const
{
    return xmlDictLookup(context_->dict, reinterpret_cast<const xmlChar*>(name), -1);
}

void NodeStream::Stop()
{
    xmlStopParser(context_);
}

// No exception may pass through libxml2: one ends the reports.
template <typename Report> void NodeStream::Guarded(Report report)
{
    if (muted_)
        return;
    try {
        report();
    } catch (const std::exception& error) {
        failure_ = QString::fromLocal8Bit(error.what());
        muted_ = true;
    }
}

void NodeStream::Characters(const xmlChar* text, int length, Run kind)
{
    if (run_ != kind)
        EndRun();
    if (run_ == Run::None) {
        run_ = kind;
        runBlank_ = true;
    }
    runBlank_ = runBlank_ && IsBlank(text, length);
}

void NodeStream::EndRun()
{
    const Run ended = run_;
    run_ = Run::None;
    if (depth_ < 0 || ended == Run::None || (ended == Run::Text && runBlank_))
        return;
    Guarded([&] { OtherNode(depth_ + 1, false); });
}

void NodeStream::Node(bool comment)
{
    EndRun();
    if (depth_ >= 0)
        Guarded([&] { OtherNode(depth_ + 1, comment); });
}

void NodeStream::ElementStarts(const StreamElement& element)
{
    EndRun();
    ++depth_;
    Guarded([&] { StartElement(depth_, element); });
}

void NodeStream::ElementEnds()
{
    EndRun();
    Guarded([&] { EndElement(depth_); });
    --depth_;
}

} // namespace kelvaro
