// Sampled playback on the dummy audio driver: an MP3 of three minutes opens and starts without
// being decoded up front, and positions advance with the clock.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cmath>
#include <vector>

#include "media/audio_output.h"
#include "media/sample_stream.h"

using namespace vesko;

namespace {

// Writes `seconds` of 44100 Hz stereo MP3 through libsndfile, repeating one buffer each second.
// That buffer is a sine of amplitude 0.2 that steps 0.06 radians a sample, about 420 Hz. It
// returns false only when the file cannot be opened for writing.
bool WriteSine(const QString& path, int seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
  if (!file) return false;
  std::vector<float> second(44100 * 2);
  for (int s = 0; s < seconds; ++s) {
    for (size_t k = 0; k < 44100; ++k) second[2 * k] = second[2 * k + 1] = 0.2f * std::sin(0.06f * static_cast<float>(k));
    sf_writef_float(file, second.data(), 44100);
  }
  sf_close(file);
  return true;
}

}  // namespace

TEST(SamplePlayback, LongMp3OpensFastAndPositionFollowsTheClock) {
  // Set before StartAudio so that SDL picks its dummy driver and the test needs no sound device.
  qputenv("SDL_AUDIODRIVER", "dummy");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("long.mp3"));
  ASSERT_TRUE(WriteSine(path, 180));
  QString error;
  ASSERT_TRUE(StartAudio(error)) << error.toStdString();

  const auto start = std::chrono::steady_clock::now();
  std::unique_ptr<SampleDecoder> decoder = OpenMp3File(path, 0, error);
  ASSERT_TRUE(decoder) << error.toStdString();
  auto stream = std::make_shared<SampleStream>(std::move(decoder));
  AddAudioSource(stream);
  stream->Play();
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::printf("opening and starting a 3-minute MP3: %.1f ms\n", static_cast<double>(took.count()) / 1000);
  // Opening and starting must take under 50 ms, far less than decoding 180 seconds would need, yet
  // the length still comes out within 100 ms of 180000.
  EXPECT_LT(took.count(), 50'000);
  EXPECT_NEAR(static_cast<double>(stream->LengthMs()), 180'000, 100);

  // After 500 ms on the dummy driver's clock, the position must lie between 300 and 900 ms.
  QThread::msleep(500);
  const int64_t position = stream->PositionMs();
  EXPECT_GT(position, 300);
  EXPECT_LT(position, 900);
  // Seeking to 170 s leaves 10 s to play, so after 200 ms the stream is still Playing and at or
  // past the seek point.
  stream->Seek(170'000);
  stream->Play();
  QThread::msleep(200);
  EXPECT_GE(stream->PositionMs(), 170'000);
  EXPECT_EQ(stream->State(), SampleStream::Mode::Playing);
  RemoveAudioSource(stream.get());
  StopAudio();
}
