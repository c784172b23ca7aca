/*
 * Exercises the XML helpers on real files in a temporary folder and on text in memory: error
 * messages with their position, numbers under a locale with a decimal comma, and saving over an
 * existing file. Saved documents are loaded again, so writing and reading are checked together.
 */
#include "platform/file_io.h"
#include "platform/xml.h"
#include "temp_folder.h"

#include <clocale>
#include <fstream>
#include <gtest/gtest.h>

namespace quarnel {

TEST(Xml, LoadErrorsNameTheFileAndWhere) {
    TempFolderForTest temp;
    const auto file = temp.Path() / "schema.xml";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(file) << "<Templates>\n  <Template Name=\"a\">\n  </Templat>\n</Templates>\n";
    pugi::xml_document doc;
    XmlLoadResult r = LoadXmlFile(doc, file);
    EXPECT_FALSE(r);
    // The parser stops at the name of the closing tag: two spaces, '<' and '/' come before it,
    // hence column 5.
    EXPECT_EQ(r.message, "'" + file.string() + "' is not valid XML: Start-end tags mismatch at line 3, column 5.");

    r = LoadXmlFile(doc, temp.Path() / "missing.xml");
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("missing.xml"), std::string::npos);
    EXPECT_NE(r.message.find("No such file"), std::string::npos) << r.message;

    ASSERT_TRUE(LoadXmlText(doc, "<a x=\"1\"/>", "inline"));
    EXPECT_STREQ(doc.child("a").attribute("x").value(), "1");
}

TEST(Xml, NumbersUseTheCLocaleWhateverTheUserLocale) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // An ASSERT, because without this locale the checks below would pass without proving anything.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "install the Debian package locales-all";
    pugi::xml_document doc;
    LoadXmlText(doc, "<e Radius=\"2.5\" Count=\"7\" Empty=\"\" Junk=\"x\"/>", "inline");
    pugi::xml_node e = doc.child("e");
    EXPECT_EQ(XmlDouble(e.attribute("Radius")), 2.5);
    EXPECT_EQ(XmlDouble(e.attribute("Missing"), -1), -1);
    // Missing and empty attributes give the default, but text that is present and not a number
    // reads as 0.
    EXPECT_EQ(XmlDouble(e.attribute("Empty"), -1), -1);
    EXPECT_EQ(XmlDouble(e.attribute("Junk"), -1), 0);
    EXPECT_EQ(XmlInt(e.attribute("Count")), 7);
    EXPECT_EQ(XmlInt(e.attribute("Missing"), 3), 3);
    SetXmlNumber(e.append_attribute("Scale"), 0.5);
    EXPECT_STREQ(e.attribute("Scale").value(), "0.5");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Xml, SaveWritesTheWholeDocumentInPlaceOfTheOld) {
    TempFolderForTest temp;
    const auto file = temp.Path() / "History.xml";
    std::ofstream(file) << "<old/>";
    pugi::xml_document doc;
    doc.append_child("History").append_child("Item").append_attribute("Url").set_value("http://x/?a=1&b=\xC3\xA9");
    SaveXmlFile(doc, file);
    pugi::xml_document back;
    ASSERT_TRUE(LoadXmlFile(back, file));
    EXPECT_STREQ(back.child("History").child("Item").attribute("Url").value(), "http://x/?a=1&b=\xC3\xA9");
    // History.xml is a regular file, so nothing can be created beneath it.
    EXPECT_THROW(SaveXmlFile(doc, file / "under-a-file.xml"), FileError);
}

} // namespace quarnel
