// The decoders of sampled sound: libsndfile for wave and the other sample files it knows,
// libmpg123 for MP3. Both read the file as it plays.
#include <QFile>

#include "media/sample_stream.h"
#include "media/sound_libraries.h"

namespace vesko {
namespace {

// Reads float frames from a libsndfile handle that it owns and closes on destruction;
// OpenSampleFile fills in Rate, Channels and Frames.
class SndfileDecoder : public SampleDecoder {
 public:
  explicit SndfileDecoder(SNDFILE* file) : file_(file) {}
  ~SndfileDecoder() override { Sndfile()->sf_close(file_); }
  int Read(float* out, int frames) override {
    // sf_readf_float counts frames, not single samples, so its result is already a frame count; 0
    // marks the end.
    return static_cast<int>(Sndfile()->sf_readf_float(file_, out, frames));
  }
  // sf_seek answers -1 on failure, which becomes false.
  bool Seek(int64_t frame) override { return Sndfile()->sf_seek(file_, frame, SEEK_SET) >= 0; }

 private:
  SNDFILE* file_;
};

// Owns the libmpg123 handle, which is closed and then deleted on destruction; the open sets the
// output to 32-bit float.
class Mp3Decoder : public SampleDecoder {
 public:
  explicit Mp3Decoder(mpg123_handle* handle) : handle_(handle) {}
  ~Mp3Decoder() override {
    Mpg123()->mpg123_close(handle_);
    Mpg123()->mpg123_delete(handle_);
  }
  int Read(float* out, int frames) override {
    size_t done = 0;
    // libmpg123 counts bytes: 512 stereo float frames are 512 × 2 × 4 = 4096 bytes, and the bytes
    // done are turned back into whole frames.
    const size_t bytes = static_cast<size_t>(frames) * static_cast<size_t>(Channels) * sizeof(float);
    const int result = Mpg123()->mpg123_read(handle_, reinterpret_cast<unsigned char*>(out), bytes, &done);
    // A format change within the stream cannot be followed: the rest is not played.
    if (result != MPG123_OK && result != MPG123_DONE && done == 0) return 0;
    return static_cast<int>(done / (static_cast<size_t>(Channels) * sizeof(float)));
  }
  bool Seek(int64_t frame) override { return Mpg123()->mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) >= 0; }

 private:
  mpg123_handle* handle_;
};

// Only rates of 1000 to 384000 Hz and mono or stereo sound pass.
bool Acceptable(int rate, int channels) { return rate >= 1000 && rate <= 384000 && channels >= 1 && channels <= 2; }

}  // namespace

std::unique_ptr<SampleDecoder> OpenSampleFile(const QString& path, QString& error) {
  const SndfileApi* sf = Sndfile();
  // Both the decoding library and SDL must be loaded before anything is opened.
  if (!sf || !Sdl()) {
    error = QStringLiteral("音声ファイルを読むライブラリがありません。");
    return nullptr;
  }
  SF_INFO info{};
  // encodeName turns the path into the local 8-bit form that the C library takes.
  SNDFILE* file = sf->sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
  if (!file) {
    // With a null handle, sf_strerror gives the error of the failed open.
    error = QString::fromUtf8(sf->sf_strerror(nullptr));
    return nullptr;
  }
  if (!Acceptable(info.samplerate, info.channels)) {
    sf->sf_close(file);
    error = QStringLiteral("再生できない形式です。");
    return nullptr;
  }
  auto decoder = std::make_unique<SndfileDecoder>(file);
  decoder->Rate = info.samplerate;
  decoder->Channels = info.channels;
  decoder->Frames = info.frames;
  return decoder;
}

std::unique_ptr<SampleDecoder> OpenMp3File(const QString& path, int forcedRate, QString& error) {
  const Mpg123Api* mp = Mpg123();
  if (!mp || !Sdl()) {
    error = QStringLiteral("MP3を読むライブラリがありません。");
    return nullptr;
  }
  int result = 0;
  mpg123_handle* handle = mp->mpg123_new(nullptr, &result);
  if (!handle) {
    error = QString::fromUtf8(mp->mpg123_strerror(nullptr));
    return nullptr;
  }
  // MPG123_QUIET keeps the library's own messages off the standard error stream.
  mp->mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // A forced rate makes libmpg123 resample to it.
  if (forcedRate > 0) mp->mpg123_param(handle, MPG123_FORCE_RATE, forcedRate, 0);
  // All output formats are cleared first. Then only 32-bit float mono or stereo is allowed, at
  // each rate the library lists plus the forced one, so the byte arithmetic in Read holds.
  mp->mpg123_format_none(handle);
  const long* rates = nullptr;
  size_t count = 0;
  mp->mpg123_rates(&rates, &count);
  for (size_t i = 0; i < count; ++i) mp->mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (forcedRate > 0) mp->mpg123_format(handle, forcedRate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mp->mpg123_open(handle, QFile::encodeName(path).constData()) != MPG123_OK ||
      mp->mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || !Acceptable(static_cast<int>(rate), channels)) {
    // The decoder's error number, as the player's reports have always given it.
    error = QString::number(mp->mpg123_errcode(handle));
    // The handle is freed on every failure after it was made, and no decoder takes ownership of
    // it.
    mp->mpg123_close(handle);
    mp->mpg123_delete(handle);
    return nullptr;
  }
  auto decoder = std::make_unique<Mp3Decoder>(handle);
  decoder->Rate = static_cast<int>(rate);
  decoder->Channels = channels;
  const off_t frames = mp->mpg123_length(handle);
  // A negative length from libmpg123 means the length is unknown, and it is stored as -1.
  decoder->Frames = frames >= 0 ? frames : -1;
  mpg123_frameinfo info{};
  // BitRate is set only when the frame information can be read.
  if (mp->mpg123_info(handle, &info) == MPG123_OK) decoder->BitRate = info.bitrate;
  return decoder;
}

}  // namespace vesko
