/*
 * Checks how pf::TextInput edits its text from typed characters and opens or closes the host's
 * keyboard. Characters enter through pf::textInputImpl, which passes them to the one active input
 * or drops them. An ordinary character is first offered to the observer as the complete candidate
 * text, and the observer is told of the change only if it accepts. The host log records the
 * keyboard calls, so their order can be checked along with the text.
 */
#include "pf/TextInput.h"

#include "pf/TextInputImpl.h"
#include "pf/TextInputObserver.h"
#include "support/ActivityFixture.h"
#include "support/HostLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// A client that records what it is asked and told, and refuses the characters it is set to refuse.
struct RecordingObserver : pf::TextInputObserver
{
    bool acceptInput(const lang::String& candidate, short character) override
    {
        calls.push_back("accept " + std::string(candidate.c_str()) + " " + std::to_string(character));
        // The default of -1 matches none of the characters typed in these tests, so nothing is
        // refused unless a test sets it.
        return character != refused;
    }
    void inputChanged(const lang::String& text) override
    {
        calls.push_back("changed " + std::string(text.c_str()));
        // Runs after the call is recorded, since the hook may destroy the input that is reporting
        // the change.
        if (onChange)
            onChange();
    }

    Lines calls;
    short refused = -1;
    std::function<void()> onChange;
};

// Characters as the key-input export hands them on.
void type(std::initializer_list<int> characters)
{
    for (const int character : characters)
        pf::textInputImpl(character);
}

using TextInputTest = test::ActivityFixture;

TEST_F(TextInputTest, ActivationOpensAndDeactivationClosesTheHostsKeyboard)
{
    pf::TextInput input;
    EXPECT_FALSE(input.isActive());
    input.activate("name", nullptr);
    EXPECT_TRUE(input.isActive());
    EXPECT_TRUE(pf::TextInput::isVirtualKeyboardVisible());
    EXPECT_STREQ(input.input().c_str(), "name");
    input.deactivate();
    EXPECT_FALSE(input.isActive());
    EXPECT_FALSE(pf::TextInput::isVirtualKeyboardVisible());
    EXPECT_EQ(test::hostLog(), (Lines{"enableTextInput true", "enableTextInput false"}));
}

TEST_F(TextInputTest, OneInputIsActiveAtATime)
{
    RecordingObserver first;
    RecordingObserver second;
    pf::TextInput a;
    pf::TextInput b;
    a.activate("a", &first);
    a.activate("again", &second);
    EXPECT_TRUE(a.isActive()) << "activating the active input opens the keyboard anew";
    EXPECT_STREQ(a.input().c_str(), "again");
    b.activate("b", &first);
    EXPECT_FALSE(a.isActive());
    EXPECT_TRUE(b.isActive());
    // The keyboard closes here even though b is the active input, and b still receives what is
    // typed next.
    a.deactivate();
    EXPECT_TRUE(b.isActive()) << "an idle input's deactivation only closes the keyboard";
    type({'!'});
    EXPECT_STREQ(b.input().c_str(), "b!");
    EXPECT_STREQ(a.input().c_str(), "again");
    EXPECT_EQ(second.calls, Lines{}) << "the replaced observer hears nothing";
    pf::TextInput::hideVirtualKeyboard();
    EXPECT_FALSE(b.isActive());
    // Seven calls: the first activation opens; activating a again closes and opens; switching to b
    // closes and opens; the idle a closes; hideVirtualKeyboard closes and also ends b's input.
    EXPECT_EQ(test::hostLog(), (Lines{"enableTextInput true", "enableTextInput false", "enableTextInput true",
                                      "enableTextInput false", "enableTextInput true",
                                      "enableTextInput false", "enableTextInput false"}));
}

struct TypingCase
{
    const char* name;
    const char* initial;
    // Character codes in typing order; 8 is a backspace.
    std::vector<int> characters;
    short refused;
    const char* text;
    Lines calls;
};

TEST_F(TextInputTest, TypedCharactersEditTheTextAsTheObserverAllows)
{
    // Backspace removes one whole UTF-8 character: the eight bytes of the third case lose four,
    // then three, leaving "a". It is reported as a change but never offered for acceptance, and on
    // an empty text it reports nothing. Character 0 is offered with the text unchanged and, if
    // accepted, still reported. In the last case 0x1F600 + 0x41 - 0xF600 is 0x10041, whose low 16
    // bits are 0x41, or 'A'.
    const TypingCase cases[] = {
        {"two-byte character and backspace",
         "",
         {0xE9, 8},
         -1,
         "",
         {"accept \xc3\xa9 233", "changed \xc3\xa9", "changed "}},
        {"backspace on an empty text", "", {8}, -1, "", {}},
        {"three- and four-byte characters",
         "a\xe2\x82\xac\xf0\x9f\x98\x80",
         {8, 8},
         -1,
         "a",
         {"changed a\xe2\x82\xac", "changed a"}},
        {"a stray byte goes alone", "a\x80", {8}, -1, "a", {"changed a"}},
        {"a refused character", "ab", {'c'}, 'c', "ab", {"accept abc 99"}},
        {"character 0 appends nothing", "ab", {0}, -1, "ab", {"accept ab 0", "changed ab"}},
        {"refused character 0", "ab", {0}, 0, "ab", {"accept ab 0"}},
        {"a unit above the basic plane keeps its low 16 bits",
         "",
         {0x1F600 + 0x41 - 0xF600},
         -1,
         "A",
         {"accept A 65", "changed A"}},
    };
    for (const TypingCase& c : cases)
    {
        // Declared before the input, so the observer is still alive when the input is destroyed at
        // the end of the round.
        RecordingObserver observer;
        observer.refused = c.refused;
        pf::TextInput input;
        input.activate(c.initial, &observer);
        for (const int character : c.characters)
            pf::textInputImpl(character);
        EXPECT_STREQ(input.input().c_str(), c.text) << c.name;
        EXPECT_EQ(observer.calls, c.calls) << c.name;
        EXPECT_TRUE(input.isActive()) << c.name;
    }
}

TEST_F(TextInputTest, WithoutAnObserverEveryCharacterIsTaken)
{
    pf::TextInput input;
    input.activate("", nullptr);
    // The backspace takes away the three-byte character 0x20AC just before it, so "ok" is left for
    // the '!' to follow.
    type({'o', 'k', 0x20AC, 8, '!'});
    EXPECT_STREQ(input.input().c_str(), "ok!");
}

TEST_F(TextInputTest, LineEndsAndEscapeEndTheInputAndKeepItsText)
{
    // Line feed, carriage return and escape.
    for (const int end : {10, 13, 27})
    {
        // The log lasts for the whole test, so it is emptied to let each round compare only its
        // own two keyboard calls.
        test::clearHostLog();
        RecordingObserver observer;
        pf::TextInput input;
        input.activate("kept", &observer);
        type({end, 'x'});
        EXPECT_FALSE(input.isActive()) << end;
        EXPECT_STREQ(input.input().c_str(), "kept") << end;
        EXPECT_EQ(observer.calls, Lines{}) << "nobody is told, and later characters are dropped: " << end;
        EXPECT_EQ(test::hostLog(), (Lines{"enableTextInput true", "enableTextInput false"})) << end;
    }
}

TEST_F(TextInputTest, CharactersWithNoActiveInputAreDropped)
{
    // No input exists yet, so this must be dropped without an active input to look at.
    type({'a'});
    RecordingObserver observer;
    pf::TextInput input;
    input.activate("", &observer);
    input.deactivate();
    type({'b', 8});
    EXPECT_STREQ(input.input().c_str(), "");
    EXPECT_EQ(observer.calls, Lines{});
}

TEST_F(TextInputTest, AnInputDestroyedWhileActiveIsNoLongerActive)
{
    {
        pf::TextInput input;
        input.activate("", nullptr);
    }
    EXPECT_FALSE(pf::TextInput::isVirtualKeyboardVisible());
    // Would reach the destroyed object if the destructor had left it registered as active.
    type({'a'});
}

// The text field may close its own input when told of a change (sanitizer build).
TEST_F(TextInputTest, AnObserverMayDestroyItsInputWhenTold)
{
    RecordingObserver observer;
    auto* input = new pf::TextInput;
    // Captures the pointer by reference, so the check after typing can see that the hook ran and
    // set it to null.
    observer.onChange = [&input]
    {
        delete input;
        input = nullptr;
    };
    input->activate("", &observer);
    // The input is deleted while 'a' is still being handled, so the handling must not use the
    // object after telling the observer. 'b' then finds no active input, which is why only two
    // calls are recorded.
    type({'a', 'b'});
    EXPECT_EQ(input, nullptr);
    EXPECT_FALSE(pf::TextInput::isVirtualKeyboardVisible());
    EXPECT_EQ(observer.calls, (Lines{"accept a 97", "changed a"}));
}

} // namespace
