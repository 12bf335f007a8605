// The xscreensaver hack configuration: well-formed XML, and every argument its settings dialog
// can put on the command line is one the program accepts.
#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "tests/install/install_files.h"
#include "tests/support/launcher_run.h"

namespace {

using Attributes = std::map<std::string, std::string>;

struct Element {
    std::string name;
    Attributes attributes;
};

struct Parsed {
    bool well_formed = false;
    std::string error;
    std::vector<Element> elements;   // in document order
};

Parsed parse_xml(const std::string& text)
{
    Parsed parsed;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &parsed);
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char** attributes) {
        Element e{name, {}};
        for (int i = 0; attributes[i]; i += 2)
            e.attributes[attributes[i]] = attributes[i + 1];
        static_cast<Parsed*>(data)->elements.push_back(std::move(e));
    });
    parsed.well_formed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    if (!parsed.well_formed)
        parsed.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                       std::to_string(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return parsed;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Every command line fragment the settings dialog can make from the configuration: the fixed
// command arguments, each number at its low, default and high value, each choice.
std::vector<std::string> produced_arguments(const Parsed& xml)
{
    std::vector<std::string> out;
    for (const Element& e : xml.elements) {
        const Attributes& a = e.attributes;
        auto has = [&](const char* key) { return a.count(key) > 0; };
        if (e.name == "command" && has("arg"))
            out.push_back(a.at("arg"));
        if (e.name == "number") {
            EXPECT_TRUE(has("arg") && has("low") && has("high") && has("default")) << "number " << a.at("id");
            for (const char* value : {"low", "default", "high"}) {
                std::string arg = a.at("arg");
                arg.replace(arg.find('%'), 1, a.at(value));
                out.push_back(arg);
            }
        }
        if ((e.name == "option" || e.name == "boolean") && has("arg-set"))
            out.push_back(a.at("arg-set"));
        if (e.name == "boolean" && has("arg-unset"))
            out.push_back(a.at("arg-unset"));
    }
    return out;
}

TEST(HackConfiguration, IsWellFormedAndNamesTheProgram)
{
    const Parsed xml = parse_xml(install_test::read_text(install_test::source_file("tessaring.xml")));
    ASSERT_TRUE(xml.well_formed) << xml.error;
    ASSERT_FALSE(xml.elements.empty());
    EXPECT_EQ(xml.elements[0].name, "screensaver");
    EXPECT_EQ(xml.elements[0].attributes.at("name"), "tessaring");   // xscreensaver finds it by the program's name
    std::map<std::string, int> ids;
    for (const Element& e : xml.elements)
        if (auto id = e.attributes.find("id"); id != e.attributes.end() && ++ids[id->second] > 1)
            ADD_FAILURE() << "id " << id->second << " twice";
}

// xscreensaver's sliders read slow to fast from left to right; the interval is a time, so its
// slider hands over the value from the other end.
TEST(HackConfiguration, TheIntervalSliderGoesFromSlowToFast)
{
    const Parsed xml = parse_xml(install_test::read_text(install_test::source_file("tessaring.xml")));
    ASSERT_TRUE(xml.well_formed) << xml.error;
    const auto interval = std::find_if(xml.elements.begin(), xml.elements.end(), [](const Element& e) {
        return e.name == "number" && e.attributes.count("arg") && e.attributes.at("arg").starts_with("--interval ");
    });
    ASSERT_NE(interval, xml.elements.end());
    Attributes a = interval->attributes;
    EXPECT_EQ(a["convert"], "invert");
    EXPECT_EQ(a["_low-label"], "Slow");
    EXPECT_EQ(a["_high-label"], "Fast");
}

TEST(HackConfiguration, EveryArgumentItProducesIsAccepted)
{
    const Parsed xml = parse_xml(install_test::read_text(install_test::source_file("tessaring.xml")));
    ASSERT_TRUE(xml.well_formed) << xml.error;
    const std::vector<std::string> produced = produced_arguments(xml);
    EXPECT_GE(produced.size(), 20u);   // the command, four numbers at three values, the intros

    launcher_test::LauncherRun run;
    const std::string help = run.run({"--help"}).out;
    for (const std::string& fragment : produced) {
        SCOPED_TRACE(fragment);
        std::vector<std::string> args = {"--stop-at", "300"};
        for (const std::string& w : words(fragment))
            args.push_back(w);
        // --root needs a desktop to draw on; here only that the program takes it is checked
        // (hack mode itself is tested on private X servers).
        if (fragment == "--root") {
            args = {"--display", "sdl", "--root", "--help"};
            EXPECT_EQ(run.run(args).status, 0);
            continue;
        }
        args.push_back("/s");
        const auto r = run.run(args);
        EXPECT_EQ(r.status, 3) << r.err;
    }
}

}  // namespace
