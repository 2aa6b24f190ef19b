// The manual page and the XScreenSaver options file against the one table of hack options that
// the parser and --help read: every switch and option documented with its argument, every
// number with the range the parser takes and the range the settings dialog stores; and the
// same exit status in the manual page as in --help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/HackOptions.h"
#include "tests/packaging/PackagingTestSupport.h"

namespace packaging_test {
namespace {

bool IsNumber(const HackOption& option) {
    return option.effect == HackEffect::Count || option.effect == HackEffect::Stars;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Runs of white space as one space, none at the ends.
std::string Squeezed(const std::string& text) {
    std::istringstream words(text);
    std::string word, out;
    while (words >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

// The rendered page's section `name`: the text after its heading up to the next heading.
std::string Section(const std::string& page, const std::string& name) {
    const auto start = page.find("\n" + name + "\n");
    if (start == std::string::npos) return "";
    const auto body = start + name.size() + 2;
    static const std::regex kHeading("\n[A-Z][A-Z ]+\n");
    std::smatch next;
    const std::string rest = page.substr(body);
    return std::regex_search(rest, next, kHeading) ? rest.substr(0, next.position(0)) : rest;
}

// One item of a list in the rendered page: the forms its tag names ("--bounce, --wrap" names
// two) and its text.
struct ManItem {
    std::vector<std::string> forms;
    std::string text;
};

// The items of `section`: a tag indented by 7 columns, its text by 14 on the lines after it, or
// on the tag's own line when the tag is shorter than 7 columns.
std::vector<ManItem> Items(const std::string& section) {
    constexpr std::size_t kTag = 7, kText = 14;
    std::vector<ManItem> items;
    std::istringstream lines(section);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, kTag + 2, std::string(kTag, ' ') + "--") != 0) {
            if (!items.empty()) items.back().text += " " + line;
            continue;
        }
        std::string tag = line.substr(kTag), text;
        const std::string head = line.substr(kTag, kText - kTag);
        const auto blank = head.find(' ');
        if (line.size() > kText && line[kText] != ' ' && blank != std::string::npos &&
            head.find_first_not_of(' ', blank) == std::string::npos) {
            tag = head;
            text = line.substr(kText);
        }
        ManItem item;
        std::istringstream forms(tag);
        std::string form;
        while (std::getline(forms, form, ',')) item.forms.push_back(Squeezed(form));
        item.text = text;
        items.push_back(item);
    }
    for (ManItem& item : items) item.text = Squeezed(item.text);
    return items;
}

// The form the manual page gives an entry: "--count n", "--window-id window", "--fps".
std::string ManForm(const HackOption& option) {
    std::string form = "--";
    form += option.name;
    if (*option.placeholder) {
        form += ' ';
        form += Lower(option.placeholder);
    }
    return form;
}

TEST(HackOptionTable, TheManualPageDocumentsEveryEntryWithItsRanges) {
    const std::string& page = RenderedManPage();
    ASSERT_FALSE(page.empty()) << "man failed";
    std::vector<ManItem> items = Items(Section(page, "HACK MODE"));
    const std::vector<ManItem> options = Items(Section(page, "OPTIONS"));
    items.insert(items.end(), options.begin(), options.end());
    for (const HackOption& option : HackOptions()) {
        const std::string form = ManForm(option);
        const auto item = std::find_if(items.begin(), items.end(), [&](const ManItem& i) {
            return std::find(i.forms.begin(), i.forms.end(), form) != i.forms.end();
        });
        ASSERT_NE(item, items.end()) << form << " is not an item of HACK MODE or OPTIONS";
        if (IsNumber(option)) {
            EXPECT_NE(item->text.find(RangeText(option.low, option.high)), std::string::npos)
                << form << ": " << item->text;
            EXPECT_NE(item->text.find("stores " + RangeText(option.storedLow, option.storedHigh)),
                      std::string::npos)
                << form << ": " << item->text;
        }
    }
    // And nothing beyond the table: every documented switch is one the parser knows.
    for (const ManItem& item : items) {
        for (const std::string& form : item.forms) {
            const std::string name = form.substr(2, form.find(' ') - 2);
            EXPECT_NE(FindHackOption(name), nullptr) << form;
        }
    }
}

// The result of an XPath expression on the installed options file, as xmllint prints it.
std::string ConfigXPath(const std::string& expression) {
    const ToolResult result =
        RunTool({"xmllint", "--xpath", expression,
                 (InstalledTree::Get() / "share/xscreensaver/config/orvandel.xml").string()});
    return result.status == 0 ? Squeezed(result.out) : "<" + expression + " failed>";
}

TEST(HackOptionTable, TheXScreenSaverOptionsOfferTheTablesOptionsAndStoredRanges) {
    const int numbers = std::stoi(ConfigXPath("count(//number)"));
    for (int i = 1; i <= numbers; ++i) {
        const std::string number = "(//number)[" + std::to_string(i) + "]";
        const std::string arg = ConfigXPath("string(" + number + "/@arg)");
        ASSERT_EQ(arg.substr(0, 2), "--") << arg;
        ASSERT_EQ(arg.substr(arg.size() - 2), " %") << arg;
        const HackOption* option = FindHackOption(arg.substr(2, arg.size() - 4));
        ASSERT_NE(option, nullptr) << arg;
        ASSERT_TRUE(IsNumber(*option)) << arg;
        // The settings app offers what the settings dialog stores.
        EXPECT_EQ(ConfigXPath("string(" + number + "/@low)"), std::to_string(option->storedLow));
        EXPECT_EQ(ConfigXPath("string(" + number + "/@high)"), std::to_string(option->storedHigh));
    }
    std::vector<std::string> offered;
    const int sets = std::stoi(ConfigXPath("count(//@arg-set)"));
    for (int i = 1; i <= sets; ++i) {
        const std::string set = ConfigXPath("string((//@arg-set)[" + std::to_string(i) + "])");
        ASSERT_EQ(set.substr(0, 2), "--") << set;
        const std::string name = set.substr(2, set.find(' ') - 2);
        const HackOption* option = FindHackOption(name);
        ASSERT_NE(option, nullptr) << set;
        EXPECT_FALSE(IsHackSwitch(*option)) << set << ": the command line's own switch";
        EXPECT_EQ(*option->placeholder != 0, set.find(' ') != std::string::npos) << set;
        offered.push_back(name);
    }
    for (int i = 1; i <= numbers; ++i) {
        const std::string arg = ConfigXPath("string((//number)[" + std::to_string(i) + "]/@arg)");
        offered.push_back(arg.substr(2, arg.size() - 4));
    }
    for (const HackOption& option : HackOptions()) {
        if (IsHackSwitch(option)) continue;
        EXPECT_NE(std::find(offered.begin(), offered.end(), option.name), offered.end())
            << "--" << option.name << " is not offered";
    }
}

TEST(HackOptionTable, HelpAndTheManualPageGiveTheSameExitStatus) {
    const ToolResult help = RunTool({(InstalledTree::Get() / "bin/orvandel").string(), "--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    const auto at = help.out.find("Exit status: ");
    ASSERT_NE(at, std::string::npos) << help.out;
    const auto start = at + 13, end = help.out.find("\n\n", at);
    const std::string fromHelp =
        Squeezed(help.out.substr(start, end == std::string::npos ? end : end - start));
    EXPECT_EQ(Squeezed(Section(RenderedManPage(), "EXIT STATUS")), fromHelp);
}

}  // namespace
}  // namespace packaging_test
