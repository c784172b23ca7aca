/*
 * Decodes a sound with GStreamer and hands the PCM bytes to a callback. A source (a file, a WAVE
 * image in memory, or MP3 frames from the splitter) feeds a decodebin; its pads appear while the
 * pipeline prerolls, and the first audio pad is linked to an appsink while the others drain into
 * fakesinks. The order of calls is one source, Preroll, then Format and Play, Wait until the end,
 * and Stop. GStreamer's streaming threads run the pad and sample callbacks, so what these record
 * is read by the thread that waits in Preroll. SourcedPipeline joins the pipeline to a splitter
 * and stops both in the needed order.
 */
#include "swf/sound/gst_decode_pipeline.h"

#include "swf/sound/audio_splitter.h"
#include "swf/sound/media_result.h"

#include <gst/app/gstappsrc.h>
#include <gst/audio/audio.h>

#include <cstring>
#include <mutex>

namespace sound_gst {

bool Initialize() {
    static std::once_flag once;
    static bool ok = false;
    // GStreamer is set up once per process; callers that come meanwhile wait here, and a failure
    // is kept and returned to later callers as well.
    std::call_once(once, [] {
        GError* error = nullptr;
        ok = gst_init_check(nullptr, nullptr, &error);
        if (error)
            g_error_free(error);
    });
    return ok;
}

// Pushes the splitter's frames into the appsrc, with their time stamps.
class DecodePipeline::FrameSink : public IAudioPacketSink {
public:
    explicit FrameSink(GstElement* source) : m_source(GST_APP_SRC(source)) {}

    bool Deliver(AudioPacket&& packet) override {
        // The buffer gets its own copy of the bytes, because the packet is gone after this call
        // while the frame may still be queued.
        GstBuffer* buffer = gst_buffer_new_memdup(packet.m_data.data(), packet.m_data.size());
        if (!buffer)
            return false;
        if (packet.m_start != AudioPacket::kNoTime) {
            // Stamps come in 100 ns units and GStreamer counts nanoseconds: a frame of 261,224
            // units lasts 26,122,400 ns.
            GST_BUFFER_PTS(buffer) = GstClockTime(packet.m_start) * 100;
            if (packet.m_stop != AudioPacket::kNoTime)
                GST_BUFFER_DURATION(buffer) = GstClockTime(packet.m_stop - packet.m_start) * 100;
        }
        // The push takes over the buffer whatever it returns. It blocks while the queue is full,
        // and once the pipeline is stopped it returns something other than OK, which ends the
        // splitter's run.
        return gst_app_src_push_buffer(m_source, buffer) == GST_FLOW_OK;
    }
    void EndOfStream() override { gst_app_src_end_of_stream(m_source); }

private:
    GstAppSrc* m_source;
};

DecodePipeline::DecodePipeline() {
    if (!Initialize())
        return;
    m_pipeline = gst_pipeline_new(nullptr);
    if (m_pipeline) {
        // No clock: the samples flow as fast as they can be decoded.
        gst_pipeline_use_clock(GST_PIPELINE(m_pipeline), nullptr);
    }
}

DecodePipeline::~DecodePipeline() {
    // An element must be in the NULL state before its last reference goes, and the callbacks that
    // use this object have to be over by then.
    Stop();
    if (m_pipeline)
        gst_object_unref(m_pipeline);
}

bool DecodePipeline::AddSource(GstElement* source) {
    if (!m_pipeline || m_source || !source) {
        // This method takes over the source even when it fails. A new element has only a floating
        // reference, so it is sunk first and then released, which frees it.
        if (source)
            gst_object_unref(gst_object_ref_sink(source));
        return false;
    }
    m_decoder = gst_element_factory_make("decodebin", nullptr);
    if (!m_decoder) {
        gst_object_unref(gst_object_ref_sink(source));
        return false;
    }
    m_source = source;
    // The bin now owns both elements; the member pointers are borrowed and hold as long as the
    // pipeline does.
    gst_bin_add_many(GST_BIN(m_pipeline), m_source, m_decoder, nullptr);
    // A decodebin has no output pads until it has recognised the stream, so the rest of the chain
    // can only be linked from these signals.
    g_signal_connect(m_decoder, "pad-added", G_CALLBACK(&DecodePipeline::OnPadAdded), this);
    g_signal_connect(m_decoder, "no-more-pads", G_CALLBACK(&DecodePipeline::OnNoMorePads), this);
    return gst_element_link(m_source, m_decoder);
}

bool DecodePipeline::SetFileSource(const std::filesystem::path& path) {
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    if (source)
        g_object_set(source, "location", path.c_str(), nullptr);
    return AddSource(source);
}

bool DecodePipeline::SetWaveSource(const uint8_t* data, int64_t length) {
    GstElement* source = gst_element_factory_make("appsrc", nullptr);
    if (!AddSource(source))
        return false;
    GstCaps* caps = gst_caps_new_empty_simple("audio/x-wav");
    g_object_set(source, "format", GST_FORMAT_BYTES, "caps", caps, nullptr);
    gst_caps_unref(caps);
    m_waveData = data;
    m_waveLength = length;
    // The whole file goes as one buffer over the caller's bytes, once the source asks for data.
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = [](GstAppSrc* appsrc, guint, gpointer self) {
        auto* pipeline = static_cast<DecodePipeline*>(self);
        // The source asks again whenever its queue runs empty; the exchange lets only the first
        // request push the file.
        if (pipeline->m_wavePushed.exchange(true))
            return;
        // No copy is made and no release function is given, so the caller's bytes must stay in
        // place until the pipeline has stopped. The read-only flag makes an element that wants to
        // write take a copy.
        GstBuffer* buffer = gst_buffer_new_wrapped_full(
            GST_MEMORY_FLAG_READONLY, const_cast<uint8_t*>(pipeline->m_waveData), size_t(pipeline->m_waveLength), 0,
            size_t(pipeline->m_waveLength), nullptr, nullptr);
        gst_app_src_push_buffer(appsrc, buffer);
        gst_app_src_end_of_stream(appsrc);
    };
    gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, this, nullptr);
    return true;
}

IAudioPacketSink* DecodePipeline::SetFrameSource(const MpegAudioFormat& format) {
    GstElement* source = gst_element_factory_make("appsrc", nullptr);
    if (!AddSource(source))
        return nullptr;
    // "parsed" says that each buffer is one whole frame, as the splitter cuts them. The
    // "mpegversion" of 1 names the audio family; the format's own version goes into
    // "mpegaudioversion".
    GstCaps* caps = gst_caps_new_simple("audio/mpeg", "mpegversion", G_TYPE_INT, 1, "mpegaudioversion", G_TYPE_INT,
                                        format.m_mpegVersion, "layer", G_TYPE_INT, format.m_layer, "rate", G_TYPE_INT,
                                        format.m_sampleRate, "channels", G_TYPE_INT, format.m_channels, "parsed",
                                        G_TYPE_BOOLEAN, TRUE, nullptr);
    // With "block" set, a push waits once 1,048,576 bytes are queued, about 65 s of sound at 128
    // kbit/s, so the decoder's pace holds the splitter back. The cast matters because a variadic
    // call needs the property's exact width.
    g_object_set(source, "format", GST_FORMAT_TIME, "caps", caps, "block", TRUE, "max-bytes",
                 guint64(CAudioSplitter::kMaxQueuedBytes), nullptr);
    gst_caps_unref(caps);
    m_frameSink = std::make_unique<FrameSink>(source);
    return m_frameSink.get();
}

void DecodePipeline::OnPadAdded(GstElement*, GstPad* pad, gpointer self) {
    auto* pipeline = static_cast<DecodePipeline*>(self);
    // A fresh pad may not have settled its caps yet; the query then tells what it could carry.
    // Caps without any structure count as not audio.
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps)
        caps = gst_pad_query_caps(pad, nullptr);
    bool audio = false, eightBit = false;
    if (caps && gst_caps_get_size(caps) > 0) {
        const GstStructure* s = gst_caps_get_structure(caps, 0);
        audio = gst_structure_has_name(s, "audio/x-raw");
        const char* format = gst_structure_get_string(s, "format");
        eightBit = format && std::strcmp(format, "U8") == 0;
    }
    if (caps)
        gst_caps_unref(caps);
    // Pads may be added from different streaming threads; the lock makes sure that just one audio
    // pad gets the appsink.
    std::lock_guard lock(pipeline->m_linkMutex);
    if (audio && !pipeline->m_audioLinked)
        pipeline->LinkAudio(pad, eightBit);
    else
        pipeline->LinkNull(pad);
}

void DecodePipeline::OnNoMorePads(GstElement*, gpointer self) {
    static_cast<DecodePipeline*>(self)->m_noMorePads = true;
}

// audioconvert ! capsfilter (U8 or S16LE, interleaved) ! appsink
void DecodePipeline::LinkAudio(GstPad* pad, bool eightBit) {
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* grabber = gst_element_factory_make("appsink", nullptr);
    // Without the full chain the pad is drained instead and m_audioLinked stays false, so Preroll
    // reports no audio.
    if (!convert || !filter || !grabber) {
        for (GstElement* e : {convert, filter, grabber})
            if (e)
                gst_object_unref(gst_object_ref_sink(e));
        LinkNull(pad);
        return;
    }
    // 8-bit sound stays 8-bit and every other sample format becomes 16-bit, so the callback meets
    // only these two layouts.
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, eightBit ? "U8" : "S16LE", "layout",
                                        G_TYPE_STRING, "interleaved", nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    g_object_set(grabber, "sync", FALSE, "emit-signals", FALSE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &DecodePipeline::OnNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(grabber), &callbacks, this, nullptr);
    gst_bin_add_many(GST_BIN(m_pipeline), convert, filter, grabber, nullptr);
    GstPad* sinkPad = gst_element_get_static_pad(convert, "sink");
    const bool linked =
        gst_element_link_many(convert, filter, grabber, nullptr) && gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK;
    gst_object_unref(sinkPad);
    // Elements added to a pipeline that is already changing state stay behind in NULL until
    // synced. The sink goes first, so that everything downstream is ready when data enters the
    // converter.
    for (GstElement* e : {grabber, filter, convert})
        gst_element_sync_state_with_parent(e);
    if (linked) {
        m_grabber = grabber;
        m_audioLinked = true;
    }
}

void DecodePipeline::LinkNull(GstPad* pad) {
    // A pad left unlinked would answer its data with a not-linked error, which can stop the whole
    // stream; a fakesink swallows the data instead.
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (!sink)
        return;
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(m_pipeline), sink);
    GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    gst_element_sync_state_with_parent(sink);
}

GstFlowReturn DecodePipeline::OnNewSample(GstAppSink* sink, gpointer self) {
    auto* pipeline = static_cast<DecodePipeline*>(self);
    // Runs on a streaming thread, so a slow callback slows the decoding. The buffer held for
    // preroll does not come through here until Play. The bytes are valid only during the callback,
    // and the time is in nanoseconds, or -1 without a stamp.
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const int64_t time = GST_BUFFER_PTS_IS_VALID(buffer) ? int64_t(GST_BUFFER_PTS(buffer)) : -1;
        if (pipeline->m_callback)
            pipeline->m_callback(map.data, map.size, time);
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

DecodePipeline::PrerollResult DecodePipeline::Preroll(const std::function<bool()>& cancelled) {
    if (!m_pipeline || !m_source)
        return PrerollResult::Failed;
    // A failed change leaves its error on the bus, which the loop reads.
    const bool failedAtOnce = gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE;
    GstBus* bus = gst_element_get_bus(m_pipeline);
    PrerollResult result = PrerollResult::Failed;
    for (;;) {
        if (cancelled && cancelled()) {
            result = PrerollResult::Cancelled;
            break;
        }
        GstMessage* message = gst_bus_timed_pop_filtered(
            bus, 5 * GST_MSECOND, GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
        if (!message) {
            if (failedAtOnce)
                break;
            // Every stream is known and none is audio: nothing will come.
            if (m_noMorePads && !m_audioLinked) {
                result = PrerollResult::NoAudio;
                break;
            }
            continue;
        }
        const GstMessageType type = GST_MESSAGE_TYPE(message);
        // Compared before the unref, since the message may hold the last use of its fields. A
        // source error takes precedence; any other error before an audio pad was linked means that
        // nothing could be decoded as audio.
        const bool fromSource = GST_MESSAGE_SRC(message) == GST_OBJECT(m_source);
        gst_message_unref(message);
        if (type == GST_MESSAGE_ERROR) {
            result = fromSource      ? PrerollResult::SourceFailed
                     : m_audioLinked ? PrerollResult::Failed
                                     : PrerollResult::NoAudio;
            break;
        }
        result = m_audioLinked ? PrerollResult::Ready : PrerollResult::NoAudio;
        break;
    }
    gst_object_unref(bus);
    return result;
}

PcmFormat DecodePipeline::Format() const {
    PcmFormat format;
    if (!m_grabber)
        return format;
    // The caps are settled only after Preroll returned Ready; before that the result keeps its
    // default values. The width is 8 or 16, as the capsfilter allows nothing else.
    GstPad* pad = gst_element_get_static_pad(m_grabber, "sink");
    GstCaps* caps = gst_pad_get_current_caps(pad);
    GstAudioInfo info;
    if (caps && gst_audio_info_from_caps(&info, caps)) {
        format.m_sampleRate = GST_AUDIO_INFO_RATE(&info);
        format.m_channels = GST_AUDIO_INFO_CHANNELS(&info);
        format.m_bitsPerSample = GST_AUDIO_INFO_WIDTH(&info);
    }
    if (caps)
        gst_caps_unref(caps);
    gst_object_unref(pad);
    return format;
}

int64_t DecodePipeline::DurationNs() const {
    gint64 duration = -1;
    if (!m_pipeline || !gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &duration))
        return -1;
    return duration;
}

bool DecodePipeline::Play() {
    return m_pipeline && gst_element_set_state(m_pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

DecodePipeline::WaitResult DecodePipeline::Wait(int milliseconds) {
    if (!m_pipeline)
        return WaitResult::Failed;
    GstBus* bus = gst_element_get_bus(m_pipeline);
    // A timeout leaves the pipeline running and the caller asks again. A message is taken off the
    // bus here, so the end or an error is reported only once.
    GstMessage* message = gst_bus_timed_pop_filtered(bus, GstClockTime(milliseconds) * GST_MSECOND,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gst_object_unref(bus);
    if (!message)
        return WaitResult::Running;
    const bool eos = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    gst_message_unref(message);
    return eos ? WaitResult::Completed : WaitResult::Failed;
}

void DecodePipeline::Stop() {
    if (m_pipeline)
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
}

SourcedPipeline::SourcedPipeline() : m_pipeline(std::make_unique<DecodePipeline>()) {}

SourcedPipeline::~SourcedPipeline() {
    // Must come before the members are destroyed, because the splitter's worker still pushes into
    // the frame sink that the pipeline owns.
    Stop();
}

SourcedPipeline::BuildResult SourcedPipeline::BuildFromMemory(const uint8_t* data, int64_t length) {
    m_source = std::make_unique<CAudioMemFilter>();
    m_source->SetSourceData(data, length);
    // WAVE data goes to the decoder as it is, without a splitter. NotSplit further down comes back
    // before any source was added to the pipeline.
    if (m_source->IsWave())
        return m_pipeline->SetWaveSource(data, length) ? BuildResult::Ok : BuildResult::Failed;
    m_splitter = std::make_unique<CAudioSplitter>();
    if (m_splitter->CompleteConnect(m_source->Reader()) != media_result::kOk)
        return BuildResult::NotSplit;
    IAudioPacketSink* frames = m_pipeline->SetFrameSource(m_splitter->OutputFormat());
    // The worker may push frames as soon as it starts, so the frame source has to be complete by
    // now.
    if (!frames || m_splitter->Start(frames) != media_result::kOk)
        return BuildResult::Failed;
    return BuildResult::Ok;
}

void SourcedPipeline::Stop() {
    // The pipeline goes first: its NULL state releases a push that waits on a full queue. In the
    // other order the splitter would join a worker still blocked in Deliver and might never
    // return.
    m_pipeline->Stop();
    if (m_splitter)
        m_splitter->Stop();
}

} // namespace sound_gst
