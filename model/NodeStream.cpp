#include "model/NodeStream.h"

#include "common/CodePage.h"

#include <libxml/chvalid.h>
#include <libxml/parserInternals.h>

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
// ampersand; the tree turns it into text, as xmlGetProp reads it.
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
      count_(attributeCount - defaulted), values_(attributes)
{
}

QByteArray StreamElement::Value(const xmlChar* name) const
{
    for (int i = 0; i < count_; ++i) {
        const xmlChar** attribute = values_ + 5 * i;
        if (attribute[0] == name && NamedAsLocal(attribute[1], attribute[2]))
            return AttributeText(context_->myDoc, attribute[3], attribute[4]);
    }
    return {};
}

// libxml2's callbacks.
struct NodeStream::Callbacks {
    static NodeStream* Of(void* context)
    {
        return static_cast<NodeStream*>(static_cast<xmlParserCtxt*>(context)->_private);
    }

    static void StartElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                             const xmlChar* uri, int, const xmlChar**, int attributeCount,
                             int defaulted, const xmlChar** attributes)
    {
        NodeStream* stream = Of(context);
        stream->ElementStarts(StreamElement(stream->context_, localName, prefix, uri,
                                            attributeCount, defaulted, attributes));
    }

    static void EndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        Of(context)->ElementEnds();
    }

    static void Characters(void* context, const xmlChar* text, int length)
    {
        Of(context)->Characters(text, length, Run::Text);
    }

    static void Cdata(void* context, const xmlChar* text, int length)
    {
        Of(context)->Characters(text, length, Run::Cdata);
    }

    static void Comment(void* context, const xmlChar*) { Of(context)->Node(true); }

    static void Instruction(void* context, const xmlChar*, const xmlChar*)
    {
        Of(context)->Node(false);
    }

    // A document type declaration may declare entities, whose expansion can
    // grow a small text into gigabytes; no chart has one. The parse ends
    // before its internal subset is read.
    static void DocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        NodeStream* stream = Of(context);
        stream->typeDeclared_ = true;
        stream->Stop();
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
    sax.internalSubset = Callbacks::DocumentType;
    xmlCtxtUseOptions(context.get(), ParseOptions);
    context->_private = this;
    context_ = context.get();
    depth_ = -1;
    run_ = Run::None;
    muted_ = false;
    typeDeclared_ = false;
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
