#pragma once
#include <QByteArray>
#include <QString>

namespace kelvaro
{

// The patient and the admission a chart document names in its root.
struct DocumentIdentity {
    QString PatientID;
    QString SerialNumber;
    bool operator==(const DocumentIdentity&) const = default;
};

// The identity named by the document element's start tag, read before the
// rest of the text is parsed; false when the text has no document element
// (empty, no XML before it, or a document type declared first).
bool ReadDocumentIdentity(const QByteArray& text, DocumentIdentity& identity);

// What a text is as a chart document, to tell why the reader refused it.
struct DocumentSurvey {
    bool typeDeclared = false; // it declares a document type: read no further
    bool chartRoot = false;    // its document element is a chart's "Root"
    DocumentIdentity identity; // named by the document element
    bool wellFormed = false;
    int errorLine = 0;    // where the parser found it not well-formed
    QString errorMessage; // what the parser said there; "" when it said nothing
};
DocumentSurvey SurveyDocument(const QByteArray& text);

} // namespace kelvaro
