/*
 * Checks how MessageBox is answered with nobody at the screen. The default-button choice is tested
 * on its own first. Then a scripted answerer is put in place for one block and its record read
 * afterwards, and last the answerer is taken away so the box goes to standard error. The installed
 * answerer outlives a single call, so a test that swaps it by hand has to put the previous one
 * back.
 */
#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "platform/win32/Answerer.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

namespace {

using platform::win32::DefaultMessageBoxAnswer;

struct DefaultCase {
    UINT type;
    int answer;
};

TEST(Win32MessageBox, DefaultButton) {
    // A default button beyond the last one falls back to the first: MB_CANCELTRYCONTINUE has three
    // buttons, so MB_DEFBUTTON4 gives IDCANCEL.
    const DefaultCase cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONERROR | MB_DEFBUTTON2, IDOK},  // fewer buttons: the first
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON4, IDCANCEL},
        {0x7, 0},  // no such buttons
    };
    for (const DefaultCase& c : cases)
        EXPECT_EQ(DefaultMessageBoxAnswer(c.type), c.answer) << std::hex << c.type;
}

TEST(Win32MessageBox, ScriptedAnswersAndRecord) {
    platform::win32::ScriptedAnswerer script;
    script.Answer(IDNO);
    script.Answer(IDCANCEL);
    {
        platform::win32::ScopedAnswerer scope(script);
        HWND owner = reinterpret_cast<HWND>(0x10);
        EXPECT_EQ(MessageBox(owner, "Replace?", "Lintaro Studio", MB_YESNO | MB_ICONQUESTION), IDNO);
        EXPECT_EQ(MessageBox(nullptr, "Go on?", "Title", MB_OKCANCEL), IDCANCEL);
        // Past the script: the default button.
        EXPECT_EQ(MessageBox(nullptr, "Done", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);
        // No buttons: no box.
        EXPECT_EQ(MessageBox(nullptr, "Odd", "Title", 0xF), 0);
    }
    // Three records for four calls: the call with type 0xF answered 0 and left none, while the one
    // past the script was recorded like the others.
    auto boxes = script.Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, reinterpret_cast<HWND>(0x10));
    EXPECT_EQ(boxes[0].text, "Replace?");
    EXPECT_EQ(boxes[0].caption, "Lintaro Studio");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(boxes[1].text, "Go on?");
    EXPECT_EQ(boxes[2].caption, "Error");  // the system's caption when none is given
    EXPECT_EQ(script.Pending(), 0u);
}

TEST(Win32MessageBox, BatchAnswerWritesToStandardError) {
    platform::SetAnsiCodePage(1252);
    platform::win32::Answerer* previous = platform::win32::SetAnswerer(nullptr);
    testing::internal::CaptureStderr();
    // Texts are in the ANSI code page (1252 here); stderr gets UTF-8.
    int answer = MessageBox(nullptr, "File caf\xE9.htm already exists.", "Lintaro Studio",
                            MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    std::string written = testing::internal::GetCapturedStderr();
    platform::win32::SetAnswerer(previous);
    EXPECT_EQ(answer, IDNO);
    // Byte E9 is é in code page 1252 and becomes the two bytes C3 A9 in UTF-8.
    EXPECT_EQ(written, "Lintaro Studio: File caf\xC3\xA9.htm already exists.\n");
}

}  // namespace
