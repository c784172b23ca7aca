#pragma once

#include "editor/library/modify_text_core.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

class CColorPalatteDLG;
class CFontComboEx;
class CMycolorButton;
class CNumberEdit;
class CSliderStatic;
class CTextElement;
class wxChoice;
class wxTextCtrl;
class wxToggleButton;

// The Edit Text dialog (dialog 466): a text's characters and main format. After ShowModal gave wxID_OK and
// IsChanged(), the caller applies GetResult() to the text.
class CModifyTextDlg : public wxDialog {
public:
    CModifyTextDlg(wxWindow* parent, const CTextElement* text);
    ~CModifyTextDlg() override;

    const EditTextResult& GetResult() const { return m_core.GetResult(); }
    bool IsChanged() const { return m_core.IsChanged(); }
    // What the controls show, as OK reads them.
    EditTextResult Shown() const;
    void OnOK();

    wxTextCtrl* TextEdit() const { return m_text; }
    CFontComboEx* FontBox() const { return m_font; }
    CNumberEdit* SizeEdit() const { return m_size; }
    wxToggleButton* BoldButton() const { return m_bold; }
    wxToggleButton* ItalicButton() const { return m_italic; }
    wxChoice* AlignList() const { return m_align; }
    // The colour a palette pick gave (or the start colour).
    uint32_t GetColour() const { return m_colour; }
    void TakePaletteColour(uint32_t colour);

private:
    void OnColourButton();

    CModifyTextCore m_core;
    wxTextCtrl* m_text = nullptr;
    CFontComboEx* m_font = nullptr;
    CNumberEdit* m_size = nullptr;
    CSliderStatic* m_slider = nullptr;
    CMycolorButton* m_colourButton = nullptr;
    wxToggleButton* m_bold = nullptr;
    wxToggleButton* m_italic = nullptr;
    wxChoice* m_align = nullptr;
    uint32_t m_colour = 0;
    wxWeakRef<CColorPalatteDLG> m_palette;
};
