/*
 * Plays audio bytes from memory through a GStreamer pipeline and tracks the play position for a
 * slider. CreateGraph comes first, then one of the OpenMemory calls builds the chain and pauses
 * it, and after that Play, TogglePause, Stop and the seeks drive it. Streaming threads fetch the
 * bytes through the appsrc callbacks and report PCM blocks to m_grabber, while end and error
 * messages wait on the bus until PollEvents takes them. ReleaseAll tears the pipeline down.
 * CPlaySoundPosition holds no pipeline: it turns the block sizes it is given into samples and a
 * slider value.
 */
#include "editor/library/sound_player.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool GstReady() {
    static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
    return ready;
}

bool WantsFakeSink() {
    const char* sink = std::getenv("QUARNEL_AUDIO_SINK");
    return sink && std::strcmp(sink, "fake") == 0;
}

// The output: the system's, unless it cannot reach a device; then one that keeps time.
GstElement* MakeSink(bool& toDevice) {
    toDevice = false;
    if (!WantsFakeSink()) {
        if (GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr)) {
            // A sink that cannot open a device fails its state change; try it on its own first.
            if (gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
                gst_element_set_state(sink, GST_STATE_NULL);
                toDevice = true;
                return sink;
            }
            gst_object_unref(sink);
        }
    }
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    // fakesink does not follow the clock by default; without sync the sound would run through as
    // fast as it can be decoded.
    if (sink)
        g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

} // namespace

CSoundPlayer::CSoundPlayer() = default;

CSoundPlayer::~CSoundPlayer() {
    ReleaseAll();
}

bool CSoundPlayer::CreateGraph() {
    if (m_pipeline || !GstReady())
        return false;
    m_pipeline = gst_pipeline_new("sound-player");
    return m_pipeline != nullptr;
}

bool CSoundPlayer::OpenMemory(const uint8_t* data, size_t length) {
    return Open(data, length, false, 0, 0);
}

bool CSoundPlayer::OpenMemoryWithGrabber(const uint8_t* data, size_t length, GrabberCallback callback, int channels,
                                         int bytesPerSample) {
    // Stored before Open, since pausing the pipeline already sends the first block past the
    // grabber.
    m_grabber = std::move(callback);
    return Open(data, length, true, channels, bytesPerSample);
}

bool CSoundPlayer::Open(const uint8_t* data, size_t length, bool grabber, int channels, int bytesPerSample) {
    if (!m_pipeline || m_opened || !data || length == 0)
        return false;
    // Set before anything can fail, so after a failure from here on the next attempt needs
    // ReleaseAll and CreateGraph first.
    m_opened = true;
    m_data = data;
    m_length = length;
    m_source = gst_element_factory_make("appsrc", "AudioMemSource");
    GstElement* decoder = gst_element_factory_make("decodebin", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* grab = grabber ? gst_element_factory_make("identity", "Grabber") : nullptr;
    GstElement* pcm = grabber ? gst_element_factory_make("capsfilter", nullptr) : nullptr;
    GstElement* sink = MakeSink(m_toDevice);
    if (!m_source || !decoder || !convert || !resample || !sink || (grabber && (!grab || !pcm))) {
        // No element is in the pipeline yet, so each one made must be released here; after
        // gst_bin_add_many the pipeline owns them and later failures just return.
        for (GstElement* e : {m_source, decoder, convert, resample, grab, pcm, sink})
            if (e)
                gst_object_unref(e);
        m_source = nullptr;
        return false;
    }
    // The bytes are read where the decoder asks for them: it can seek in them.
    g_object_set(m_source, "stream-type", GST_APP_STREAM_TYPE_RANDOM_ACCESS, "size", gint64(length), "format",
                 GST_FORMAT_BYTES, nullptr);
    GstAppSrcCallbacks callbacks{};
    // Runs on a streaming thread. The size is a hint, with 4096 used for 0. With 10000 bytes, an
    // offset of 8192 and a size of 4096, n is 1808; the next call finds the offset at 10000 and
    // ends the stream.
    callbacks.need_data = [](GstAppSrc* src, guint size, gpointer self) {
        auto* player = static_cast<CSoundPlayer*>(self);
        // m_offset is shared with seek_data, so both hold m_readMutex while using it.
        std::lock_guard lock(player->m_readMutex);
        if (player->m_offset >= player->m_length) {
            gst_app_src_end_of_stream(src);
            return;
        }
        const size_t n = std::min<size_t>(size ? size : 4096, player->m_length - player->m_offset);
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, n, nullptr);
        gst_buffer_fill(buffer, 0, player->m_data + player->m_offset, n);
        GST_BUFFER_OFFSET(buffer) = player->m_offset;
        player->m_offset += n;
        gst_app_src_push_buffer(src, buffer);
    };
    callbacks.seek_data = [](GstAppSrc*, guint64 offset, gpointer self) -> gboolean {
        auto* player = static_cast<CSoundPlayer*>(self);
        std::lock_guard lock(player->m_readMutex);
        // An offset equal to the length is accepted; the next need_data then reports the end of
        // the stream.
        if (offset > player->m_length)
            return FALSE;
        player->m_offset = offset;
        return TRUE;
    };
    gst_app_src_set_callbacks(GST_APP_SRC(m_source), &callbacks, this, nullptr);

    gst_bin_add_many(GST_BIN(m_pipeline), m_source, decoder, convert, resample, sink, nullptr);
    if (grab) {
        // The grabber counts PCM in the sound's own layout.
        GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING,
                                            bytesPerSample == 1 ? "U8" : "S16LE", "layout", G_TYPE_STRING,
                                            "interleaved", nullptr);
        // Fixing the format keeps the byte counts meaningful: 4096 bytes of S16LE stereo are 1024
        // samples per channel, but would be 512 in a 32-bit format. With 0 channels their number
        // is left to negotiation.
        if (channels > 0)
            gst_caps_set_simple(caps, "channels", G_TYPE_INT, channels, nullptr);
        g_object_set(pcm, "caps", caps, nullptr);
        gst_caps_unref(caps);
        gst_bin_add_many(GST_BIN(m_pipeline), pcm, grab, nullptr);
    }
    // decodebin has no output pads until it has recognised the data, so the step from decoder to
    // convert is absent here and is made by the pad-added handler below.
    bool linked = gst_element_link(m_source, decoder) && gst_element_link(convert, resample);
    linked = linked && (grab ? gst_element_link_many(resample, pcm, grab, sink, nullptr)
                             : gst_element_link(resample, sink));
    if (!linked)
        return false;
    if (grab)
        g_signal_connect(grab, "handoff", G_CALLBACK(+[](GstElement*, GstBuffer* buffer, gpointer self) {
                             auto* player = static_cast<CSoundPlayer*>(self);
                             if (player->m_grabber)
                                 player->m_grabber(gst_buffer_get_size(buffer));
                         }),
                         this);
    // The first audio stream the decoder finds goes to the output.
    g_signal_connect(decoder, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer convertElement) {
                         GstPad* target = gst_element_get_static_pad(GST_ELEMENT(convertElement), "sink");
                         GstCaps* caps = gst_pad_get_current_caps(pad);
                         const bool audio = caps && g_str_has_prefix(
                                                        gst_structure_get_name(gst_caps_get_structure(caps, 0)),
                                                        "audio/");
                         if (audio && !gst_pad_is_linked(target))
                             gst_pad_link(pad, target);
                         if (caps)
                             gst_caps_unref(caps);
                         gst_object_unref(target);
                     }),
                     convert);
    // Pausing finds the stream and holds its first samples: data that cannot be played fails here.
    if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return false;
    // The change to PAUSED can be asynchronous: this waits up to 10 seconds for it, and a timeout
    // counts as failure.
    GstState state = GST_STATE_NULL;
    if (gst_element_get_state(m_pipeline, &state, nullptr, 10 * GST_SECOND) != GST_STATE_CHANGE_SUCCESS ||
        state != GST_STATE_PAUSED)
        return false;
    return PollEvents() != kErrorAbort;
}

int CSoundPlayer::State() const {
    if (!m_pipeline)
        return 0;
    GstState state = GST_STATE_NULL, pending = GST_STATE_VOID_PENDING;
    gst_element_get_state(m_pipeline, &state, &pending, 10 * GST_MSECOND);
    // During a change the state being headed for counts, so IsRunning can be true right after Play
    // although the pipeline is still in PAUSED. READY and NULL both give 0.
    const GstState shown = pending != GST_STATE_VOID_PENDING ? pending : state;
    return shown == GST_STATE_PLAYING ? 2 : shown == GST_STATE_PAUSED ? 1 : 0;
}

bool CSoundPlayer::Play() {
    if (!m_pipeline || !m_opened)
        return false;
    // Reaching the end leaves the pipeline in PLAYING, so a finished sound still counts as running
    // here until Stop.
    if (State() == 2)
        return true;
    return gst_element_set_state(m_pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

bool CSoundPlayer::TogglePause() {
    if (!m_pipeline)
        return false;
    // Only a paused sound resumes; from any other state, stopped included, this goes to PAUSED.
    const GstState next = State() == 1 ? GST_STATE_PLAYING : GST_STATE_PAUSED;
    return gst_element_set_state(m_pipeline, next) != GST_STATE_CHANGE_FAILURE;
}

bool CSoundPlayer::Stop() {
    if (!m_pipeline || State() == 0)
        return true;
    return gst_element_set_state(m_pipeline, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
}

bool CSoundPlayer::IsRunning() const {
    return State() == 2;
}

bool CSoundPlayer::IsPaused() const {
    return State() == 1;
}

bool CSoundPlayer::IsStopped() const {
    return State() == 0;
}

bool CSoundPlayer::SetPosition(double seconds) {
    if (!m_pipeline)
        return false;
    // Whole 100 ns steps, to the nearest key unit.
    const gint64 position = gint64(std::trunc(seconds * 10000000.0)) * 100;
    // For 1.23456789 seconds the position is 12345678 steps, or 1234567800 ns. The flush drops
    // what is already queued, so the seek does not wait for it to play out.
    return gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT),
                                   position);
}

double CSoundPlayer::SeekTarget(double durationSeconds, double fraction) {
    return std::trunc(durationSeconds * fraction);
}

double CSoundPlayer::DurationSeconds() const {
    gint64 duration = -1;
    if (!m_pipeline || !gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &duration) || duration < 0)
        return -1;
    return double(duration) * 1e-9;
}

bool CSoundPlayer::SeekToFraction(double fraction) {
    const double duration = DurationSeconds();
    return SetPosition(SeekTarget(duration < 0 ? 1.0 : duration, fraction));
}

CSoundPlayer::Event CSoundPlayer::PollEvents() {
    if (!m_pipeline)
        return kNone;
    GstBus* bus = gst_element_get_bus(m_pipeline);
    Event result = kNone;
    // The loop empties the bus; the first end or error decides the result, and
    // gst_bus_pop_filtered discards other kinds of message on the way.
    while (GstMessage* message = gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
        if (result == kNone)
            result = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS ? kComplete : kErrorAbort;
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    return result;
}

void CSoundPlayer::ReleaseAll() {
    if (m_pipeline) {
        // The pipeline must be in NULL before its last reference goes. This also stops the
        // streaming threads, whose callbacks use this player and the caller's bytes.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
    }
    m_pipeline = nullptr;
    m_source = nullptr;
    m_opened = false;
}

void CPlaySoundPosition::SetSound(uint64_t totalSamples, int channels, int bytesPerSample) {
    m_total = totalSamples;
    m_channels = std::max(channels, 1);
    m_bytesPerSample = std::max(bytesPerSample, 1);
    m_position = 0;
}

int CPlaySoundPosition::OnGrabberBuffer(size_t bytes) {
    // 4096 bytes at 2 channels and 2 bytes add 1024; a remainder smaller than one sample frame is
    // dropped.
    m_position += bytes / size_t(m_channels * m_bytesPerSample);
    return SliderPosition();
}

int CPlaySoundPosition::SliderPosition() const {
    // A sound without samples stays at the start.
    if (m_total == 0)
        return 0;
    // Multiplying first keeps the fraction: 110250 of 441000 samples gives 250, where dividing
    // first would give 0. The cap holds the slider at 1000 if more PCM passes than the total.
    return int(std::min<uint64_t>(m_position * kRange / m_total, kRange));
}

double CPlaySoundPosition::SeekTo(int p) {
    const double fraction = double(p) / kRange;
    m_position = uint64_t(std::trunc(fraction * double(m_total)));
    return fraction;
}
