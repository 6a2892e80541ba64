#pragma once

#include <cstdio>
#include <tinyxml.h>

class TiXmlDocumentType;

// The XML library's visitor with a visit for document-type nodes. The library's own visitors, its
// printer among them, do not know the node and pass over it, so a document type is never printed.
class TiXmlDocumentTypeVisitor : public TiXmlVisitor
{
public:
    using TiXmlVisitor::Visit;
    // Continues by default.
    virtual bool Visit(const TiXmlDocumentType& documentType);
};

// A document-type declaration node, the one node kind the system adds to the XML library. It carries
// the declaration text, which it does not own, and reads nothing when a document is parsed.
class TiXmlDocumentType : public TiXmlNode
{
public:
    // A kind of its own, beyond the library's kinds.
    static constexpr NodeType DOCUMENT_TYPE = static_cast<NodeType>(TINYXML_TYPECOUNT);

    explicit TiXmlDocumentType(const char* text);

    // Writes "<!DOCTYPE text>"; the depth is not used.
    void Print(FILE* file, int depth) const override;
    const char* Parse(const char* p, TiXmlParsingData* data, TiXmlEncoding encoding) override;
    // Copies the node's data; the copy carries the same text.
    TiXmlNode* Clone() const override;
    // The document-type visit of a visitor that has one; any other visitor goes on.
    bool Accept(TiXmlVisitor* visitor) const override;

    const char* text() const { return m_text; }

protected:
    void StreamIn(std::istream* in, TIXML_STRING* tag) override;

private:
    const char* m_text;
};
