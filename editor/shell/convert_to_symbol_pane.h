#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <string>
#include <vector>

class CInstance;
class wxRadioButton;
class wxTextCtrl;

// Symbol kinds of the dialog, the element kind indices.
inline constexpr int kConvertButton = 3;
inline constexpr int kConvertMovieClip = 4;
inline constexpr int kConvertGraphic = 8;
inline constexpr int kConvertToSymbolUndoStep = 191;

// Whether the selected symbol itself may become the chosen kind: one item selected, an instance of a
// symbol (3, 4 or 8) of another kind.
bool CanConvertSymbolItself(int selectedCount, int instanceKind, int chosenKind);

// What the dialog asks of the stage: the selection and the editing operations of its OK, in the order
// it calls them. CStageConvertOps is the stage's; tests give their own.
class IConvertToSymbolOps {
public:
    virtual ~IConvertToSymbolOps() = default;
    virtual int SelectionCount() = 0;
    // The first selected item's instance, or null.
    virtual CInstance* FirstSelectedInstance() = 0;
    // The first selected item's layer and frame and every selected item's instance id.
    virtual bool SelectionPlace(int32_t& layerId, int32_t& frame, std::vector<int32_t>& instanceIds) = 0;
    virtual std::string NewSymbolName() = 0;
    virtual std::vector<std::string> LibraryItemNames() = 0;

    struct View {
        double originX, originY, scrollX, scrollY, zoom;
        int32_t border;
    };
    virtual bool GetCurrentViewTransform(View& view) = 0;
    virtual int32_t GroupSelection(int kind, const std::string& name, double& x, double& y) = 0;
    virtual CInstance* PlaceElementInCurrentFrame(int32_t itemId, double x, double y) = 0;
    virtual void DeleteSelectedElements() = 0;
    virtual void RedrawTimeline() = 0;
    virtual void SetSelection(int32_t layerId, int32_t frame, int32_t instanceId) = 0;
    virtual void SetStageView(const View& view) = 0;
    virtual void ConvertSelectionToSymbol(int kind, const std::string& name) = 0;
    virtual void SelectElementsOfLayers(int32_t layerId, int32_t frame, const std::vector<int32_t>& ids) = 0;
    virtual void RedrawStage() = 0;
    virtual void RefreshMovieExplorer() = 0;
    virtual void RefreshLibraryPanel() = 0;
    virtual void AddUndoStep(int step) = 0;
};

// The stage's operations on the current movie.
class CStageConvertOps : public IConvertToSymbolOps {
public:
    int SelectionCount() override;
    CInstance* FirstSelectedInstance() override;
    bool SelectionPlace(int32_t& layerId, int32_t& frame, std::vector<int32_t>& instanceIds) override;
    std::string NewSymbolName() override;
    std::vector<std::string> LibraryItemNames() override;
    bool GetCurrentViewTransform(View& view) override;
    int32_t GroupSelection(int kind, const std::string& name, double& x, double& y) override;
    CInstance* PlaceElementInCurrentFrame(int32_t itemId, double x, double y) override;
    void DeleteSelectedElements() override;
    void RedrawTimeline() override;
    void SetSelection(int32_t layerId, int32_t frame, int32_t instanceId) override;
    void SetStageView(const View& view) override;
    void ConvertSelectionToSymbol(int kind, const std::string& name) override;
    void SelectElementsOfLayers(int32_t layerId, int32_t frame, const std::vector<int32_t>& ids) override;
    void RedrawStage() override;
    void RefreshMovieExplorer() override;
    void RefreshLibraryPanel() override;
    void AddUndoStep(int step) override;
};

// The modal "Convert to Symbol" dialog: a name and a kind for a new symbol made of the stage selection,
// or, for one selected symbol instance, that symbol converted itself. Its OK does the whole conversion.
class CConvertToSymbolPane : public wxDialog {
public:
    // Null ops: the stage's.
    explicit CConvertToSymbolPane(wxWindow* parent = nullptr, IConvertToSymbolOps* ops = nullptr);

    // The type buttons, as a click on one.
    void ChooseKind(int kind);
    // OK: true when the dialog closed (the conversion done), false when it stays open.
    bool Accept();

    wxRadioButton* GetMovieClipButton() const { return m_movieClip; }
    wxRadioButton* GetButtonButton() const { return m_button; }
    wxRadioButton* GetGraphicButton() const { return m_graphic; }
    wxRadioButton* GetConvertItselfButton() const { return m_convertItself; }
    wxRadioButton* GetWrapButton() const { return m_wrap; }
    wxTextCtrl* GetNameEdit() const { return m_name; }

private:
    void Initialise();
    int ChosenKind() const;
    void RefuseName();

    CStageConvertOps m_stageOps;
    IConvertToSymbolOps& m_ops;
    wxRadioButton* m_movieClip = nullptr;
    wxRadioButton* m_button = nullptr;
    wxRadioButton* m_graphic = nullptr;
    wxRadioButton* m_convertItself = nullptr;
    wxRadioButton* m_wrap = nullptr;
    wxTextCtrl* m_name = nullptr;
};
