/*
 * Lets a document type stand in an XML library tree as a node that is printed, cloned and visited
 * but not parsed.
 */
#include "Containers/TiXmlDocumentType.h"

bool TiXmlDocumentTypeVisitor::Visit(const TiXmlDocumentType&)
{
    return true;
}

// Only the pointer is kept, so the text must outlive the node and its clones.
TiXmlDocumentType::TiXmlDocumentType(const char* text) : TiXmlNode(DOCUMENT_TYPE), m_text(text) {}

void TiXmlDocumentType::Print(FILE* file, int) const
{
    std::fprintf(file, "<!DOCTYPE %s>", m_text);
}

const char* TiXmlDocumentType::Parse(const char*, TiXmlParsingData*, TiXmlEncoding)
{
    return nullptr;
}

TiXmlNode* TiXmlDocumentType::Clone() const
{
    TiXmlDocumentType* const clone = new TiXmlDocumentType(m_text);
    CopyTo(clone);
    return clone;
}

bool TiXmlDocumentType::Accept(TiXmlVisitor* visitor) const
{
    // The library's visitor has no overload for this node, so the cast looks for one.
    TiXmlDocumentTypeVisitor* const documentTypeVisitor = dynamic_cast<TiXmlDocumentTypeVisitor*>(visitor);
    return documentTypeVisitor ? documentTypeVisitor->Visit(*this) : true;
}

void TiXmlDocumentType::StreamIn(std::istream*, TIXML_STRING*) {}
