/*
 * Walks a gallery table on a worker thread, has a plug-in draw a picture for each component file
 * and writes the results back into the table's records. RunPreviewConversion owns the job, the
 * dialog and the thread; the thread loads the plug-in and hands PreviewConversionWorker a wrapped
 * converter. Calls into the plug-in travel to the UI thread while the worker blocks for the
 * answer; progress and the end reach the dialog as queued events. A cancel reaches the worker
 * through the shared running flag.
 */
#include "editor/library/preview_conversion.h"

#include "editor/document/path_utils.h"
#include "editor/shell/registered_messages.h"
#include "editor/shell/shared_dialogs.h"
#include "platform/paths.h"
#include "platform/plugin_library.h"

#include <wx/app.h>
#include <wx/window.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

void PreviewConversionWorker(const std::atomic<int>& running, GalleryIndex& table, const std::string& folder,
                             const PreviewConverter& converter, IPreviewProgressSink& sink) {
    int handled = 0;
    // Both loops test running, so a cleared flag stops the walk before the next record, not in the
    // middle of a conversion.
    for (auto category = table.begin(); running && category != table.end(); ++category) {
        for (auto entry = category->second.begin(); running && entry != category->second.end(); ++entry) {
            const std::string& path = entry->first;
            if (!IsComponentFile(GetFileExtension(path, false)))
                continue;
            // Counted before the conversion, so a failed file still moves the progress on.
            ++handled;
            const fs::path targetFolder = fs::path(folder) / category->first;
            std::error_code ec;
            fs::create_directories(targetFolder, ec);
            std::string target = (targetFolder / GetFileNameOf(path)).string();
            int32_t size[2] = {0, 0};
            std::string text;
            if (converter && converter(path, target, size)) {
                ResourceFileInfo& info = entry->second;
                info.kind = 0;
                ReadFileInfo(info, path);
                // Set after ReadFileInfo, so the reread cannot overwrite these fields. The target
                // is the path as the converter left it, which may differ from the one passed in.
                info.previewPath = target;
                info.width = size[0];
                info.height = size[1];
                std::string shown = category->first + "/" + info.name;
                text = GalleryStrings::kCreatePreview;
                text.replace(text.find("%s"), 2, shown);
            }
            sink.PostProgress(handled, text);
        }
    }
    sink.PostEnd(running != 0);
}

PreviewConverter LoadAssetmorph(const fs::path& file) {
    std::shared_ptr<quarnel::PluginLibrary> library;
    try {
        library = std::make_shared<quarnel::PluginLibrary>(file);
    } catch (const quarnel::PluginError&) {
        return {};
    }
    AssetmorphEntry* entry = library->FindEntry<AssetmorphEntry>(1);
    if (!entry)
        return {};
    return [library, entry](const std::string& source, std::string& target, int32_t size[2]) {
        std::vector<char> buffer(4096, '\0');
        // An equal length is refused too: 4096 characters would leave no room for the terminating
        // zero, so 4095 is the longest path.
        if (target.size() >= buffer.size())
            return false;
        std::copy(target.begin(), target.end(), buffer.begin());
        if (entry(source.c_str(), kPreviewBackground, buffer.data(), buffer.size(), size) == 0)
            return false;
        buffer.back() = '\0';
        target = buffer.data();
        return true;
    };
}

namespace {

// Posts the worker's messages to the progress dialog while it listens.
class DialogProgressSink : public IPreviewProgressSink {
public:
    explicit DialogProgressSink(ConvertJob& job) : m_job(job) {}
    void PostProgress(int handled, const std::string& text) override {
        // Without a dialog the message is dropped. QueueEvent may be called from another thread
        // and takes ownership of the event.
        if (wxEvtHandler* dialog = m_job.m_dialog) {
            auto* event = new wxThreadEvent(EVT_SET_PREVIEW_PROGRESS);
            event->SetInt(handled);
            event->SetString(wxString::FromUTF8(text));
            dialog->QueueEvent(event);
        }
    }
    void PostEnd(bool completed) override {
        if (wxEvtHandler* dialog = m_job.m_dialog)
            dialog->QueueEvent(new wxThreadEvent(completed ? EVT_CREATE_PREVIEW_SUCCEEDED : EVT_CANCEL_CREATE_PREVIEW));
    }

private:
    ConvertJob& m_job;
};

} // namespace

void RunPreviewConversion(GalleryIndex& table, const std::string& folder, int count, wxWindow* parent) {
    if (count < 1)
        return;
    ConvertJob job;
    job.m_firstStep = 1;
    job.m_stepCount = count;
    DialogProgressSink sink(job);
    CCreatePreviewProgress dialog(parent ? parent : wxTheApp->GetTopWindow(), job);
    std::thread worker([&] {
        job.m_start.acquire();
        const PreviewConverter converter = LoadAssetmorph(quarnel::ProgramFolder() / kAssetmorphFile);
        // The converter draws with the model, whose current movie the stage paints from: each call runs
        // on this thread's behalf on the UI thread, between the dialog's own events.
        PreviewConverter onUiThread;
        // Without a plug-in the wrapper stays empty, which the worker tests for; a wrapper around
        // an empty function would throw when called.
        if (converter)
            onUiThread = [&](const std::string& source, std::string& target, int32_t size[2]) {
                std::promise<bool> done;
                std::future<bool> result = done.get_future();
                // Capturing by reference works because the worker waits in result.get() until the
                // UI thread has set the value, which keeps source, target and size alive.
                dialog.CallAfter([&] { done.set_value(converter(source, target, size)); });
                return result.get();
            };
        PreviewConversionWorker(job.m_running, table, folder, onUiThread, sink);
    });
    dialog.ShowModal();
    worker.join();
}
