// The resource compiler: variants, and a clear refusal of faulty scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ce/window.h"
#include "compiler.h"
#include "ids_header.h"
#include "lexer.h"

namespace {

// Drives the resource compiler in process: a script is written to a temporary directory, turned
// into tokens by rescomp::Lex and then into resources and symbols by rescomp::Compile. The fixture
// folds the errors of both stages into one string, so a test need not know which stage refused the
// script. Tests outside the fixture check the generated C++ header of ids and compare the style
// names in symbols.rsc with the constants of ce/window.h.
class Rescomp : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of each other's
        // files.
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("rescomp_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before the lexer opens the file.
        std::ofstream(dir_ / name) << text;
    }

    // Compiles main.rsc; answers the error, or "" on success.
    std::string Compile(const std::string& script, std::set<std::string> variants = {}) {
        Write("main.rsc", script);
        rescomp::LexOptions options;
        options.variants = std::move(variants);
        std::vector<std::filesystem::path> files;
        std::string error;
        const auto tokens = rescomp::Lex(dir_ / "main.rsc", options, files, error);
        // An empty token list is the lexer's sign of failure, with the reason in error.
        if (tokens.empty()) {
            return error;
        }
        // Clears what an earlier call in the same test left, so that resources do not add up from
        // one compilation to the next.
        result_ = {};
        if (!rescomp::Compile(tokens, {}, result_, error)) {
            return error;
        }
        return "";
    }

    std::filesystem::path dir_;
    // Outcome of the latest compilation that got past the lexer; a script refused there leaves the
    // previous result in place.
    rescomp::CompileResult result_;
};

TEST_F(Rescomp, VariantsChooseBranchesAndIncludesAreFollowed) {
    // The included file supplies ID, so the resource name 7 below also proves that its definitions
    // reach the including script.
    Write("common.rsc", "define ID 7\n");
    const std::string script =
        "#include \"common.rsc\"\n"
        "#if vga\n data ID 10 bytes { 2 }\n#else\n data ID 10 bytes { 1 }\n#endif\n"
        "#if !vga\n data 8 10 bytes { 3 }\n#endif\n";
    ASSERT_EQ(Compile(script), "");
    // Without vga the #else branch and the #if !vga block both count, giving resources 7 and 8.
    ASSERT_EQ(result_.resources.size(), 2u);
    EXPECT_EQ(result_.resources[0].nameId, 7);
    EXPECT_EQ(result_.resources[0].bytes, std::vector<std::uint8_t>{1});

    // With vga the first branch is taken and the #if !vga block drops out, which leaves one
    // resource holding 2.
    ASSERT_EQ(Compile(script, {"vga"}), "");
    ASSERT_EQ(result_.resources.size(), 1u);
    EXPECT_EQ(result_.resources[0].bytes, std::vector<std::uint8_t>{2});
}

TEST_F(Rescomp, RefusesFaultyScriptsSayingWhereAndWhy) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"#pragma once\n", "main.rsc:1: unknown directive #pragma"},
        {"#else\n", "main.rsc:1: #else without #if"},
        {"#if vga\n", "#if without #endif"},
        {"#include \"missing.rsc\"\n", "main.rsc:1: cannot read "},
        {"string 1 \"open\n", "main.rsc:1: unterminated text"},
        {"string 1 \"a\\q\"\n", "unknown escape"},
        {"string NOPE \"x\"\n", "main.rsc:1: 'NOPE' is not defined"},
        {"string 70000 \"x\"\n", "70000 is out of range"},
        {"string 1 \"a\"\nstring 1 \"b\"\n", "main.rsc:2: string 1 is defined twice"},
        {"string 1 \"\"\n", "a string must hold 1 to 65535 characters"},
        {"menu 5\n item \"A\" 1\nend\nmenu 5\n item \"B\" 2\nend\n", "defined twice"},
        {"menu 5\n popup \"A\"\n item \"B\" 1\nend\n", "expected 'item'"},
        {"menubar 5 menu 0\n knob 1\nend\n", "expected 'button'"},
        {"accelerators 2\nend\n", "at least one key"},
        {"accelerators 2\n key \"AB\" 1\nend\n", "a key text is one character"},
        {"bitmap 1 \"none.png\"\n", "none.png"},
        {"data 1 10 bytes { 256 }\n", "256 is out of range"},
        {"data 1 10 file \"none.bin\"\n", "none.bin cannot be read"},
        {"dialog 600\n size 1 2\nend\n", "expected rect, style"},
        {"bogus\n", "main.rsc:1: expected a resource statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string error = Compile(c.script);
        // A script that is wrongly accepted fails here too, because the empty string it returns
        // contains none of the fragments.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Each defined name becomes a constant of the smallest fitting type; a value that fits no 32-bit
// number, or a name C++ cannot spell, is refused with no output.
TEST(IdsHeader, WritesEachNameOrRefuses) {
    struct Case {
        std::string name;
        // Wider than any accepted value, so that the table can hold numbers that must be refused.
        std::int64_t value;
        const char* line;  // nullptr: refused
    };
    // The values sit at the type borders: 2147483647 is the last int, 2147483648 the first to need
    // std::uint32_t and its u suffix, 4294967295 the last accepted, and 0x100000000 one too many.
    // -1 is refused although an int could hold it. The last two names fail for a leading digit and
    // for a hyphen.
    const Case cases[] = {
        {"IDM_UNDO", 40002, "inline constexpr int IDM_UNDO = 40002;\n"},
        {"ZERO", 0, "inline constexpr int ZERO = 0;\n"},
        {"INT_TOP", 0x7FFFFFFF, "inline constexpr int INT_TOP = 2147483647;\n"},
        {"WS_POPUP", 0x80000000, "inline constexpr std::uint32_t WS_POPUP = 2147483648u;\n"},
        {"ALL", 0xFFFFFFFF, "inline constexpr std::uint32_t ALL = 4294967295u;\n"},
        {"WIDE", 0x100000000, nullptr},
        {"NEGATIVE", -1, nullptr},
        {"9LIVES", 9, nullptr},
        {"A-B", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stream for each case, so that the check for empty output is not upset by an
        // earlier success.
        std::ostringstream out;
        std::string error;
        const bool written = rescomp::WriteIdsHeader(out, {{c.name, c.value}}, "x.rsc", error);
        if (c.line) {
            ASSERT_TRUE(written) << error;
            EXPECT_NE(out.str().find("namespace resource_ids {"), std::string::npos);
            EXPECT_NE(out.str().find(c.line), std::string::npos) << out.str();
        } else {
            EXPECT_FALSE(written);
            EXPECT_NE(error.find(c.name), std::string::npos) << error;
            // Even the namespace line must be absent, so a refusal has to be settled before
            // anything is written.
            EXPECT_TRUE(out.str().empty());
        }
    }
}

// The names the user-interface scripts use for styles must mean what the device's headers say.
TEST(UiSymbols, AgreeWithTheDeviceHeaders) {
    std::vector<std::filesystem::path> files;
    std::string error;
    // symbols.rsc is compiled alone and with no variants; its symbols are what is checked, not
    // resources.
    const auto tokens =
        rescomp::Lex(std::filesystem::path(PATIORA_UI_DIR) / "symbols.rsc", {}, files, error);
    ASSERT_FALSE(tokens.empty()) << error;
    rescomp::CompileResult result;
    ASSERT_TRUE(rescomp::Compile(tokens, {}, result, error)) << error;
    struct Pair {
        const char* name;
        std::int64_t value;
    };
    const Pair pairs[] = {
        {"WS_POPUP", WS_POPUP},
        {"WS_CHILD", WS_CHILD},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
        {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER},
        {"WS_VSCROLL", WS_VSCROLL},
        {"WS_HSCROLL", WS_HSCROLL},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP},
        {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
        {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        // Stops on a missing name with the trace showing which one; at() below would throw
        // instead.
        ASSERT_TRUE(result.symbols.count(pair.name));
        EXPECT_EQ(result.symbols.at(pair.name), pair.value);
    }
}

}  // namespace
