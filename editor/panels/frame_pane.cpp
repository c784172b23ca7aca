/*
 * Lays out the frame properties pane and passes user input on to m_core, which holds the
 * behaviour. Build creates the controls under fixed ids; the handlers bound in the constructor
 * look at the id of each event and call the matching method of the core. Importing sounds is the
 * one action that gathers its input here first, through a file chooser.
 */
#include "editor/panels/frame_pane.h"

#include "editor/library/string_table.h"
#include "editor/control_kit/number_edit.h"
#include "editor/panels/panel_strings.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statline.h>

using namespace FramePane;

CProperties2::CProperties2(wxWindow* parent) : CPropertyPaneWindow(parent, PanelDialogs::kFrameProperties) {
    SetName("CProperties2");
    // The controls have to exist before the core starts. The handlers are bound last, so events
    // handled during this start-up do not reach them.
    Build();
    m_core.Init();
    m_core.DisableSoundOptions();
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (event.GetId() == kTween)
            m_core.OnTweenClicked();
        else if (event.GetId() == kLoop)
            m_core.OnLoopClicked();
    });
    // One switch serves both kinds of list, since wxChoice and wxComboBox send different events.
    // Each binding keeps its own copy of the lambda, which holds only the pane's pointer.
    const auto onList = [this](int id) {
        switch (id) {
        case kMove: m_core.OnMoveChanged(); break;
        case kScale: m_core.OnScaleChanged(); break;
        case kRotate: m_core.OnRotateChanged(); break;
        case kColour: m_core.OnColourChanged(); break;
        case kSound: m_core.OnSoundChanged(); break;
        case kSync:
        case kEffect: m_core.OnSyncOrEffectChanged(); break;
        default: break;
        }
    };
    Bind(wxEVT_CHOICE, [onList](wxCommandEvent& event) { onList(event.GetId()); });
    Bind(wxEVT_COMBOBOX, [onList](wxCommandEvent& event) { onList(event.GetId()); });
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
        if (event.GetId() == kSound)
            m_core.OnSoundDropDown();
    });
    // The id is not looked at: whichever number box changed, the core gets the same call.
    Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, [this](wxCommandEvent&) { m_core.OnValueChanged(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (event.GetId() == kImport)
            OnImport();
    });
}

void CProperties2::Build() {
    wxWindow* w = Body();
    // Makes one label, box and slider group for each of move, rotate, scale and colour. The slider
    // is given its box, and both use -100 to 100 starting at 0, so a change of range belongs in
    // both calls.
    const auto ease = [&](int edit, int slider) {
        CNumberEdit* box = AddEdit(edit, 40, -100, 100, 0, true, "0");
        return Row(AddLabel(wxID_ANY, "Ease:"), box, AddSlider(slider, box, -100, 100, 0));
    };
    auto* rows = new wxBoxSizer(wxVERTICAL);
    auto* first = Row(AddCheck(kTween, "Create motion twee&n"), AddCheck(1108, "Snap to guide line"),
                       AddCheck(1109, "Orient to guide line"));
    // Both guide line boxes are created and placed in the row, then hidden by id, so this must
    // follow their creation.
    ShowControl(1108, false);
    ShowControl(1109, false);
    rows->Add(first, 0, wxBOTTOM, 3);

    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->Add(Row(AddLabel(wxID_ANY, "Move&:"), AddChoice(kMove, 90)));
    second->Add(ease(kMoveEase, kMoveSlider));
    second->Add(Row(AddLabel(wxID_ANY, "Rot&ate:"), AddChoice(kRotate, 90)));
    second->Add(ease(kRotateEase, kRotateSlider));
    CNumberEdit* times = AddEdit(kTimes, 40, 0, 50, 0, false, "0");
    second->Add(Row(AddLabel(wxID_ANY, "Time&s:"), times, AddSlider(kTimesSlider, times, 0, 50, 0)));
    rows->Add(second, 0, wxBOTTOM, 3);

    auto* third = new wxBoxSizer(wxHORIZONTAL);
    third->Add(Row(AddLabel(wxID_ANY, "Sca&le:"), AddChoice(kScale, 90)));
    third->Add(ease(kScaleEase, kScaleSlider));
    third->Add(Row(AddLabel(wxID_ANY, "Colo&r:"), AddChoice(kColour, 90)));
    third->Add(ease(kColourEase, kColourSlider));
    rows->Add(third, 0, wxBOTTOM, 3);
    rows->Add(new wxStaticLine(w, 1097), 0, wxEXPAND | wxBOTTOM, 3);

    auto* fourth = new wxBoxSizer(wxHORIZONTAL);
    wxWindow* import = AddButton(kImport, "...");
    import->SetToolTip(wxString::FromUTF8(LoadResourceString(ShellStrings::kImportSoundTitle)));
    fourth->Add(Row(AddLabel(wxID_ANY, "Soun&d:"), AddChoice(kSound, 150, true), import));
    fourth->Add(Row(AddLabel(wxID_ANY, "S&ync:"), AddChoice(kSync, 80)));
    CNumberEdit* loops = AddEdit(kLoopCount, 40, 1, 50, 0, false, "1");
    fourth->Add(Row(AddCheck(kLoop, "Loo&p"), loops, AddSlider(kLoopSlider, loops, 1, 50, 1)));
    // The slider's travel stays at 1 to 50, while its accepted range goes up to 65535. The slider
    // is found by id, so it has to be added first.
    SetSliderAcceptedRange(kLoopSlider, 1, 65535);
    wxWindow* custom = AddButton(kCustomEffect, "~");
    custom->SetToolTip(wxString::FromUTF8(LoadResourceString(PanelStrings::kCustomSoundEffect)));
    fourth->Add(Row(AddLabel(wxID_ANY, "Effe&ct:"), AddChoice(kEffect, 100), custom));
    ShowControl(kCustomEffect, false);
    rows->Add(fourth);

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(AddLabel(1096, "Frame"), 0, wxALL, 6);
    outer->Add(new wxStaticLine(w, 1094, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    // The proportion of 1 gives the rows all the width left over by the caption and the vertical
    // line.
    outer->Add(rows, 1, wxALL, 4);
    // The window takes over the outer sizer, and each sizer owns those added to it, so nothing is
    // deleted here.
    SetSizer(outer);
}

void CProperties2::OnImport() {
    FileChooserRequest request;
    request.title = LoadResourceString(ShellStrings::kImportSoundTitle);
    request.filter = LoadResourceString(PanelStrings::kSoundFilter);
    // Several sounds can be chosen in one go, and the core receives them together.
    request.multiple = true;
    // The library panel is looked up at each import, so no pointer to it is kept between imports.
    m_core.ImportSounds(CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary), ChooseFilesToOpen(this, request));
}
