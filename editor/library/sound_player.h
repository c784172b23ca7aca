#pragma once

// Plays a library sound straight from the bytes its sound object holds (a WAV or MP3 file's bytes, or
// MP3 frames), with no file written: the bytes go through GStreamer (appsrc, decodebin, audioconvert) to
// the default audio output, or to a sink that plays in time without a device (fakesink) when there is no
// output or the environment asks for it (QUARNEL_AUDIO_SINK=fake). With the grabber, every block of PCM
// that passes on its way to the output is counted.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

typedef struct _GstElement GstElement;

class CSoundPlayer {
public:
    // The graph's events, as PollEvents hands them on.
    enum Event { kNone = 0, kComplete = 1, kUserAbort = 2, kErrorAbort = 3 };
    // Called on a streaming thread with the bytes of one block of PCM.
    using GrabberCallback = std::function<void(size_t bytes)>;

    CSoundPlayer();
    ~CSoundPlayer();
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // False when a graph exists already or GStreamer cannot make one.
    bool CreateGraph();
    // The graph over the bytes (kept by the caller while the player lives); true when it can play them:
    // the graph pauses, finds the sound and holds its first samples.
    bool OpenMemory(const uint8_t* data, size_t length);
    // The grabber sees interleaved PCM of the channels and bytes per sample (1 or 2) given.
    bool OpenMemoryWithGrabber(const uint8_t* data, size_t length, GrabberCallback callback, int channels = 0,
                               int bytesPerSample = 2);

    bool Play();
    bool TogglePause();
    bool Stop();
    bool IsRunning() const;
    bool IsPaused() const;
    bool IsStopped() const;

    // Seeks to the time (whole 100 ns steps); the stop position stays.
    bool SetPosition(double seconds);
    // Seeks to whole seconds of a fraction of the duration (1 second when the duration is not known).
    bool SeekToFraction(double fraction);
    // The whole seconds SeekToFraction goes to.
    static double SeekTarget(double durationSeconds, double fraction);
    // Seconds; negative when not known.
    double DurationSeconds() const;

    // The events that arrived since the last call, the first that ends playing (or kNone).
    Event PollEvents();
    void ReleaseAll();

    // Whether the output is a device (false: the fake sink).
    bool PlaysToDevice() const { return m_toDevice; }

private:
    bool Open(const uint8_t* data, size_t length, bool grabber, int channels, int bytesPerSample);
    int State() const; // 0 stopped, 1 paused, 2 running

    GstElement* m_pipeline = nullptr;
    GstElement* m_source = nullptr;
    const uint8_t* m_data = nullptr;
    size_t m_length = 0;
    std::mutex m_readMutex;
    uint64_t m_offset = 0;
    GrabberCallback m_grabber;
    bool m_toDevice = false;
    bool m_opened = false;
};

// What the sound player dialog follows: the play position in samples per channel, moved by the bytes
// that pass the grabber, shown on a slider of 0 to 1000.
class CPlaySoundPosition {
public:
    static constexpr int kRange = 1000;
    static constexpr int kStep = 50;

    void SetSound(uint64_t totalSamples, int channels, int bytesPerSample);
    // A block of PCM passed; returns the slider position.
    int OnGrabberBuffer(size_t bytes);
    // The slider moved to p: the player's fraction, and the position becomes its share of the samples.
    double SeekTo(int p);
    uint64_t Position() const { return m_position; }
    int SliderPosition() const;

private:
    uint64_t m_position = 0;
    uint64_t m_total = 0;
    int m_channels = 1;
    int m_bytesPerSample = 2;
};
