/*
 * Exercises an XML node type for document-type declarations, added to TinyXML's own node classes.
 * The tests cover the node alone (its kind, printing and cloning), then visiting, where a visitor
 * of the extended class is told about the node and decides whether to go on, and finally a whole
 * document passed to the stock printer.
 */
#include "Containers/TiXmlDocumentType.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{

// Held as one pointer so that the clone test can compare addresses and not just letters.
const char* const text = "plist";

// Records the document-type nodes it is shown, and lets the visit go on or stop.
class RecordingVisitor : public TiXmlDocumentTypeVisitor
{
public:
    explicit RecordingVisitor(bool goOn) : m_goOn(goOn) {}

    bool Visit(const TiXmlDocumentType& documentType) override
    {
        visited = &documentType;
        return m_goOn;
    }

    const TiXmlDocumentType* visited = nullptr;

private:
    const bool m_goOn;
};

// Print writes to a C file, so a temporary one captures the output. The write position after
// printing gives the length, and must be taken before rewinding. Depth 3 would show any
// indentation the node added.
std::string printed(const TiXmlNode& node)
{
    std::FILE* const file = std::tmpfile();
    node.Print(file, 3);
    std::string out(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    const size_t read = std::fread(&out[0], 1, out.size(), file);
    std::fclose(file);
    out.resize(read);
    return out;
}

TEST(TiXmlDocumentType, IsANodeOfItsOwnKindThatPrintsItsDeclaration)
{
    TiXmlDocumentType node(text);
    EXPECT_EQ(TiXmlDocumentType::DOCUMENT_TYPE, node.Type());
    EXPECT_EQ("<!DOCTYPE plist>", printed(node));
    // The node does not parse itself, even from a well-formed declaration: null means no text was
    // consumed.
    EXPECT_EQ(nullptr, node.Parse("<!DOCTYPE x>", nullptr, TIXML_ENCODING_UTF8));
    EXPECT_EQ(nullptr, node.ToElement());
    EXPECT_EQ(nullptr, node.ToText());
    EXPECT_EQ(nullptr, node.ToDocument());
    EXPECT_EQ(nullptr, node.ToDeclaration());
    EXPECT_EQ(nullptr, node.ToComment());
    EXPECT_EQ(nullptr, node.ToUnknown());
}

TEST(TiXmlDocumentType, CloneCopiesTheNodeAndSharesTheText)
{
    TiXmlDocumentType node(text);
    node.SetValue("declaration");
    // The caller owns the clone, hence the smart pointer.
    const std::unique_ptr<TiXmlNode> clone(node.Clone());
    const TiXmlDocumentType* const copy = dynamic_cast<const TiXmlDocumentType*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(TiXmlDocumentType::DOCUMENT_TYPE, copy->Type());
    EXPECT_STREQ("declaration", copy->Value());
    // Compares the two pointers: the text is shared, so it must outlive both nodes, while the
    // value set above is carried over.
    EXPECT_EQ(text, copy->text());
}

TEST(TiXmlDocumentType, VisitorThatKnowsTheNodeIsAskedWhetherToGoOn)
{
    const TiXmlDocumentType node(text);
    for (const bool goOn : {true, false})
    {
        RecordingVisitor visitor(goOn);
        EXPECT_EQ(goOn, node.Accept(&visitor));
        EXPECT_EQ(&node, visitor.visited);
    }
    // Without an override the visit goes on, so a visitor may ignore these nodes.
    TiXmlDocumentTypeVisitor defaultVisitor;
    EXPECT_TRUE(node.Accept(&defaultVisitor));
}

// The document takes ownership of the linked nodes. The printer is not a document-type visitor, so
// the output lacks the declaration, yet the visit must continue to the element after it.
TEST(TiXmlDocumentType, PrinterPassesOverTheNode)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    document.LinkEndChild(new TiXmlDocumentType(text));
    document.LinkEndChild(new TiXmlElement("plist"));
    TiXmlPrinter printer;
    printer.SetLineBreak("\n");
    EXPECT_TRUE(document.Accept(&printer));
    EXPECT_STREQ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<plist />\n", printer.CStr());
}

} // namespace
