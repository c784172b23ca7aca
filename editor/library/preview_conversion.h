#pragma once

#include "editor/library/resource_files.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct ConvertJob;
class wxWindow;

// The batch preview maker of the resource gallery: the converter plug-in run over every component record
// of a table on a worker thread, while the progress dialog follows it.

// The converter's entry point (ordinal 1 of Assetmorph.so): the component file, the background as
// 0x00BBGGRR, the target path (on entry the folder, category and the component's file name; on return the
// path of the picture written, cut to the buffer's capacity), its capacity, and two ints for the
// picture's width and height. Non-zero when a picture was written.
using AssetmorphEntry = int(const char* source, uint32_t background, char* target, size_t capacity, int32_t* size);
inline constexpr char kAssetmorphFile[] = "Assetmorph.so";
inline constexpr uint32_t kPreviewBackground = 0x00FFFFFF;

// One conversion, as the worker calls it: target in and out, size out; true when a picture was written.
using PreviewConverter = std::function<bool(const std::string& source, std::string& target, int32_t size[2])>;

// Where the worker's messages go (the progress dialog, or a recorder in tests).
class IPreviewProgressSink {
public:
    virtual ~IPreviewProgressSink() = default;
    // The count of component files handled so far and the text to show (empty after a failure).
    virtual void PostProgress(int handled, const std::string& text) = 0;
    // The run's end: true unless it was cancelled.
    virtual void PostEnd(bool completed) = 0;
};

// The worker: every component record of the table in table order while running is set, each converted
// into the preview folder's mirror of its category; a record whose conversion succeeds is read again and
// takes the preview's path and size, a failed one stays as it was. Without a converter (the plug-in is
// missing) nothing is converted, and the run still ends with its final message.
void PreviewConversionWorker(const std::atomic<int>& running, GalleryIndex& table, const std::string& folder,
                             const PreviewConverter& converter, IPreviewProgressSink& sink);

// The converter plug-in's entry point as a converter; an empty function when the plug-in cannot be loaded
// or has no entry 1. The library stays loaded while the returned function lives.
PreviewConverter LoadAssetmorph(const std::filesystem::path& file);

// The run under the progress dialog "Create Preview Image For Components": nothing for a count below 1;
// the dialog's Cancel takes effect after the file being converted. The worker walks the table; the
// conversions themselves run on the UI thread, since the model they draw with is the editor's own.
void RunPreviewConversion(GalleryIndex& table, const std::string& folder, int count, wxWindow* parent);
