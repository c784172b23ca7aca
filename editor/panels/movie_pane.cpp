/*
 * Builds the movie pane's window and connects it to CMoviePaneCore, which holds the rules. Control
 * events are sorted by id and passed to the core, and the core reaches back through the host
 * interface for the background button, the stage's edit operation, adding sounds and playback. The
 * colour palette is one object shared through a weak reference: the pane opens it and receives the
 * picked colour in ApplyPaletteColor.
 */
#include "editor/panels/movie_pane.h"

#include "editor/library/play_sound_dlg.h"
#include "editor/panels/controls/color_button.h"
#include "editor/control_kit/number_edit.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/stage/operations/active_views.h"
#include "model/current_movie.h"
#include "model/movie_model.h"

#include <wx/sizer.h>
#include <wx/statline.h>

using namespace MoviePane;

namespace {

// Returned by reference so that OnBackgroundButton can store a new palette in it. The weak
// reference turns null by itself when the palette window is destroyed, so no dangling pointer
// stays behind.
wxWeakRef<CColorPalatteDLG>& Palette() {
    static wxWeakRef<CColorPalatteDLG> palette;
    return palette;
}

// Null when there is no active stage or it does not implement IMovieFrameStage; callers have to
// test it.
IMovieFrameStage* Stage() {
    return dynamic_cast<IMovieFrameStage*>(GetActiveViews().stage);
}

} // namespace

// Build comes before Init because Init writes to the controls by id. The handlers are bound last,
// so the starting values are in place before user changes are listened for.
CProperties::CProperties(wxWindow* parent) : CPropertyPaneWindow(parent, PanelDialogs::kMovieProperties) {
    SetName("CProperties");
    Build();
    m_core.Init();
    m_previousPaletteTarget = SetColorPaletteTarget(kColorTargetMovieProperties, this);
    Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, [this](wxCommandEvent& event) {
        // The loop count belongs to the sound, so it must not go the way of the other edits, which
        // apply the movie's settings.
        if (event.GetId() == kLoopCount)
            m_core.OnSoundOptionChanged();
        else
            m_core.OnSettingChanged();
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        if (event.GetId() == kSound)
            m_core.OnSoundChanged();
        else
            m_core.OnSoundOptionChanged();
    });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (event.GetId() == kLoop)
            m_core.OnLoopClicked();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        switch (event.GetId()) {
        case kBackground: OnBackgroundButton(); break;
        case kAddSounds: m_core.OnAddSounds(); break;
        case kPlay: m_core.OnPlay(); break;
        // Buttons not handled here are skipped so that the event can travel on to other handlers.
        default: event.Skip(); break;
        }
    });
    // Alt+B opens the palette even though the button has no caption to carry the mnemonic.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Only Alt alone counts, so Ctrl+Alt+B passes through. Other keys must be skipped, or the
        // hook would keep them from the focused control.
        if (event.GetModifiers() == wxMOD_ALT && (event.GetKeyCode() == 'B' || event.GetKeyCode() == 'b'))
            OnBackgroundButton();
        else
            event.Skip();
    });
}

// Hands the palette slot back to the target that held it before; otherwise it would go on pointing
// to a destroyed pane.
CProperties::~CProperties() {
    SetColorPaletteTarget(kColorTargetMovieProperties, m_previousPaletteTarget);
}

// Null until the background button is first used, and again once the palette window is gone.
CColorPalatteDLG* CProperties::GetPalette() {
    return Palette().get();
}

// Each number edit is created before its slider, since AddSlider takes the edit it works with.
void CProperties::Build() {
    wxWindow* w = Body();
    auto* settings = new wxFlexGridSizer(2, 3, 4);
    settings->Add(AddLabel(wxID_ANY, "&Background:"), 0, wxALIGN_CENTER_VERTICAL);
    settings->Add(Keep(kBackground, new CMycolorButton(w, kBackground)));
    CNumberEdit* rate = AddEdit(kFrameRate, 56, 0.01, 120, 2, false, "12");
    settings->Add(AddLabel(wxID_ANY, "Frame &rate:"), 0, wxALIGN_CENTER_VERTICAL);
    settings->Add(Row(rate, AddSlider(kFrameRateSlider, rate, 1, 120, 12)));
    CNumberEdit* width = AddEdit(kWidth, 56, 1, 2880, 0, false, "400");
    settings->Add(AddLabel(wxID_ANY, "&Width:"), 0, wxALIGN_CENTER_VERTICAL);
    settings->Add(Row(width, AddSlider(kWidthSlider, width, 1, 2880, 400)));
    CNumberEdit* height = AddEdit(kHeight, 56, 1, 2880, 0, false, "300");
    settings->Add(AddLabel(wxID_ANY, "&Height:"), 0, wxALIGN_CENTER_VERTICAL);
    settings->Add(Row(height, AddSlider(kHeightSlider, height, 1, 2880, 300)));

    auto* sound = new wxFlexGridSizer(2, 3, 4);
    sound->Add(AddLabel(wxID_ANY, "Effe&ct:"), 0, wxALIGN_CENTER_VERTICAL);
    sound->Add(AddChoice(kEffect, 130));
    sound->Add(AddLabel(wxID_ANY, "Soun&d:"), 0, wxALIGN_CENTER_VERTICAL);
    sound->Add(Row(AddChoice(kSound, 130), AddButton(kAddSounds, "+"), AddButton(kPlay, ">")));
    sound->Add(AddLabel(wxID_ANY, "S&ync:"), 0, wxALIGN_CENTER_VERTICAL);
    sound->Add(AddChoice(kSync, 130));
    CNumberEdit* loops = AddEdit(kLoopCount, 40, 1, 50, 0, false, "1");
    sound->Add(AddCheck(kLoop, "Loo&p"), 0, wxALIGN_CENTER_VERTICAL);
    sound->Add(Row(loops, AddSlider(kLoopSlider, loops, 1, 50, 1)));
    // The slider itself runs in whole steps from 1, but the edit allows rates down to 0.01, so the
    // accepted range is set to the edit's.
    SetSliderAcceptedRange(kFrameRateSlider, 0.01, 120);
    Control(kAddSounds)->SetToolTip("Add Sounds");
    Control(kPlay)->SetToolTip("Play");

    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(new wxStaticLine(w, 2184, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    outer->Add(AddLabel(kName, "Main Movie"), 0, wxALL, 6);
    outer->Add(new wxStaticLine(w, 1084, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    outer->Add(settings, 0, wxALL, 4);
    outer->Add(new wxStaticLine(w, 1085, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
    outer->Add(sound, 0, wxALL, 4);
    // Takes up the spare width and so pushes the last line to the right edge.
    outer->AddStretchSpacer();
    outer->Add(new wxStaticLine(w, 2185, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND | wxRIGHT, 2);
    SetSizer(outer);
}

// Makes the palette on first use and reuses it afterwards. It starts from the movie's background,
// or from the button's colour when no movie is open. The target constant is the one registered in
// the constructor.
void CProperties::OnBackgroundButton() {
    if (!Palette())
        Palette() = new CColorPalatteDLG(this);
    const CMovieModel* movie = GetCurrentMovie();
    const uint32_t colour = movie ? static_cast<uint32_t>(movie->m_background) : GetBackgroundButtonColour();
    Palette()->Open(kColorTargetMovieProperties, 0, ClientToScreen(wxPoint(205, 10)), colour);
}

// The button has to be coloured first, because ApplySettings reads the background back from it.
void CProperties::ApplyPaletteColor(uint32_t colour) {
    SetBackgroundButtonColour(colour);
    m_core.ApplySettings();
}

// Falls back to white when the control is not a colour button.
uint32_t CProperties::GetBackgroundButtonColour() const {
    auto* button = dynamic_cast<CMycolorButton*>(Control(kBackground));
    return button ? button->GetColor() : 0xFFFFFF;
}

void CProperties::SetBackgroundButtonColour(uint32_t colour) {
    if (auto* button = dynamic_cast<CMycolorButton*>(Control(kBackground))) {
        button->SetColor(colour);
        button->Refresh();
    }
}

// Without a stage this does nothing, and the core still applies the settings.
void CProperties::BeginEditOperation(int kind) {
    if (IMovieFrameStage* stage = Stage())
        stage->BeginEditOperation(kind);
}

void CProperties::EndEditOperation() {
    if (IMovieFrameStage* stage = Stage())
        stage->EndEditOperation();
}

// The active views' button bar carries out the command; without one the button has no effect.
void CProperties::AddSounds() {
    if (auto* bar = dynamic_cast<ITimelineButtonsPanel*>(GetActiveViews().buttonBar))
        bar->OnAddSounds();
}

void CProperties::PlaySound(CSoundElement& sound) {
    PlaySoundElement(&sound);
}
