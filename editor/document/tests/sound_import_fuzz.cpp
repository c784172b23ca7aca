// A sound file of any bytes through the import job, as Import Sound runs it: the file's analysis and its
// conversion to the movie's format either load a sound or fail with the job's message.
#include "editor/document/import_file_job.h"
#include "editor/document/tests/document_fuzz_support.h"
#include "swf/sound/sound_format.h"
#include "swf/sound/sound_impl.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::QuietSink sink;
    // The extension picks nothing: the decoder finds the format from the bytes.
    static const std::string path = fuzz_support::ScratchPath("sound-import-fuzz.wav");
    if (!fuzz_support::WriteScratch(path, data, size))
        return 0;
    std::unique_ptr<CSoundImpl, void (*)(CSoundImpl*)> sound(CreateSoundIns(), DeleteSoundIns);
    SoundFormat format;
    ImportFileWithProgress(sound.get(), &format, path, fuzz_support::RunHeadless);
    return 0;
}
