// The editor's copy and paste through the system clipboard (wxClipboard on the X server of the test).
#include "editor/stage/windows/wx_text_clipboard.h"

#include "editor/stage/text/tests/text_test_support.h"
#include "tests/support/gui_test.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

QUARNEL_GUI_TEST_APP(wxApp);

namespace {

using text_test::Characters;
using text_test::FakeTextPane;
using text_test::Fill;

TEST(WxTextClipboard, CopiedTextReachesOtherProgramsAndTheirTextComesBack) {
    FakeTextPane pane;
    CWxTextClipboard clipboard;
    CTextClipboardStore store{&clipboard, {}, {}};
    CTextEditor editor;
    Fill(editor, u"h\u00e9l\rlo", 200);
    editor.SetSelection(0, 1, 1, 1);
    ASSERT_TRUE(editor.OnKeyDown(TextKey::C, false, true, store));
    guitest::Yield(50);
    {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTextDataObject data;
        EXPECT_TRUE(wxTheClipboard->GetData(data));
        wxTheClipboard->Close();
        EXPECT_EQ(data.GetText().utf8_string(), "\u00e9l\nl");
    }

    // What another program put there is pasted as typed text, one break for each line end.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("x\u6f22\r\ny")));
    wxTheClipboard->Close();
    guitest::Yield(50);
    editor.SetCaret(1, 2);
    editor.CollapseSelection();
    ASSERT_TRUE(editor.OnKeyDown(TextKey::V, false, true, store));
    EXPECT_EQ(Characters(editor.Runs()), "h\u00e9l|lox\u6f22|y");
    EXPECT_TRUE(store.keptRuns.empty());
}

} // namespace
