// Writes the media files the script tests play into the folder given: a wave file, a MIDI file
// with a title and a tempo change, an MP3 with an ID3 version 1 tag (encoded by libsndfile),
// broken files of each kind, and copies whose names hold a double quote.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool WriteTone(const std::string& path, int format, int rate, int channels, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const auto frames = static_cast<size_t>(rate * seconds);
  std::vector<float> samples(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
          0.3f * static_cast<float>(std::sin(2 * M_PI * 440 * static_cast<double>(i) / rate));
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return true;
}

void Chunk(Bytes& out, const char* id, const Bytes& body) {
  out.insert(out.end(), id, id + 4);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(body.size() >> shift));
  out.insert(out.end(), body.begin(), body.end());
}

// Two tracks at 480 ticks a quarter note: the first names the piece ("Tune 曲" in Shift-JIS) and
// halves the tempo after two beats; the second plays three notes on channel 1, using running
// status for the second.
Bytes MidiFile() {
  Bytes header{0x00, 0x01, 0x00, 0x02, 0x01, 0xE0};
  Bytes conductor{0x00, 0xFF, 0x03, 0x07, 'T', 'u', 'n', 'e', ' ', 0x8B, 0xC8,
                  0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                  0x87, 0x40, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,
                  0x00, 0xFF, 0x2F, 0x00};
  Bytes notes{0x00, 0xC1, 0x05,
              0x00, 0x91, 0x3C, 0x64,
              0x83, 0x60, 0x81, 0x3C, 0x00,
              0x00, 0x91, 0x40, 0x64,
              0x83, 0x60, 0x81, 0x40, 0x00,
              0x00, 0x91, 0x43, 0x64,
              0x83, 0x60, 0x43, 0x00,  // running status: 91 43 00, a note-on of velocity 0
              0x00, 0xFF, 0x2F, 0x00};
  Bytes out;
  Chunk(out, "MThd", header);
  Chunk(out, "MTrk", conductor);
  Chunk(out, "MTrk", notes);
  return out;
}

Bytes Id3(const std::string& title, const std::string& artist, const std::string& album) {
  Bytes tag{'T', 'A', 'G'};
  for (const std::string* field : {&title, &artist, &album}) {
    Bytes text(30, 0);
    std::copy(field->begin(), field->begin() + std::min<size_t>(30, field->size()), text.begin());
    tag.insert(tag.end(), text.begin(), text.end());
  }
  const char year[4] = {'2', '0', '2', '6'};
  tag.insert(tag.end(), year, year + 4);
  tag.insert(tag.end(), 30, 0);
  tag.push_back(8);
  return tag;
}

}  // namespace

void Put32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutTag(Bytes& out, const char* fourcc) { out.insert(out.end(), fourcc, fourcc + 4); }

// A chunk: its tag, its size and its bytes (padded to an even length).
Bytes Chunk(const char* fourcc, const Bytes& body) {
  Bytes out;
  PutTag(out, fourcc);
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
  return out;
}
Bytes List(const char* fourcc, const Bytes& body) {
  Bytes inner;
  PutTag(inner, fourcc);
  inner.insert(inner.end(), body.begin(), body.end());
  return Chunk("LIST", inner);
}

// An uncompressed AVI video: `frames` frames of 64 × 48 at 25 frames a second, a colour band
// moving across, no sound.
Bytes AviVideo(uint32_t frames) {
  const uint32_t width = 64, height = 48, frameSize = width * height * 3;
  Bytes avih;
  for (uint32_t v : {40000u, frameSize * 25, 0u, 0x10u, frames, 0u, 1u, frameSize, width, height, 0u, 0u, 0u, 0u})
    Put32(avih, v);
  Bytes strh;
  PutTag(strh, "vids");
  PutTag(strh, "DIB ");
  for (uint32_t v : {0u, 0u, 0u, 1u, 25u, 0u, frames, frameSize, 0xFFFFFFFFu, 0u}) Put32(strh, v);
  for (uint16_t v : {0, 0, 64, 48}) Put16(strh, v);
  Bytes strf;
  for (uint32_t v : {40u, width, height}) Put32(strf, v);
  Put16(strf, 1);
  Put16(strf, 24);
  for (uint32_t v : {0u, frameSize, 0u, 0u, 0u, 0u}) Put32(strf, v);
  Bytes strl = Chunk("strh", strh);
  const Bytes format = Chunk("strf", strf);
  strl.insert(strl.end(), format.begin(), format.end());
  Bytes hdrl = Chunk("avih", avih);
  const Bytes streamList = List("strl", strl);
  hdrl.insert(hdrl.end(), streamList.begin(), streamList.end());

  Bytes movi, index;
  for (uint32_t f = 0; f < frames; ++f) {
    Bytes pixels(frameSize);
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x) {
        unsigned char* p = &pixels[(y * width + x) * 3];
        const bool band = (x + 64 - f % 64) % 64 < 16;
        p[0] = band ? 255 : 40;
        p[1] = static_cast<unsigned char>(y * 5);
        p[2] = band ? 0 : 200;
      }
    PutTag(index, "00db");
    Put32(index, 0x10);
    Put32(index, static_cast<uint32_t>(movi.size() + 4));  // from the "movi" tag
    Put32(index, frameSize);
    const Bytes chunk = Chunk("00db", pixels);
    movi.insert(movi.end(), chunk.begin(), chunk.end());
  }
  Bytes riff;
  PutTag(riff, "AVI ");
  for (const Bytes& part : {List("hdrl", hdrl), List("movi", movi), Chunk("idx1", index)})
    riff.insert(riff.end(), part.begin(), part.end());
  return Chunk("RIFF", riff);
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = std::string(argv[1]) + "/";
  if (!WriteTone(dir + "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 1.0)) return 1;
  if (!WriteTone(dir + "tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 2.0)) return 1;
  if (!WriteTone(dir + "mono.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 22050, 1, 1.0)) return 1;
  Bytes mp3 = ReadFile(dir + "tone.mp3");
  const Bytes tag = Id3("Sine", "Vesko", "Tests");
  mp3.insert(mp3.end(), tag.begin(), tag.end());
  WriteFile(dir + "tone.mp3", mp3);
  const Bytes midi = MidiFile();
  WriteFile(dir + "tune.mid", midi);
  // Broken files: a MIDI file cut inside its track, a track length far past the end, a wave
  // header that promises more than there is, an MP3 of noise.
  WriteFile(dir + "cut.mid", Bytes(midi.begin(), midi.begin() + 40));
  Bytes huge = midi;
  huge[18] = 0x7F;
  WriteFile(dir + "huge.mid", huge);
  Bytes wave = ReadFile(dir + "tone.wav");
  wave.resize(60);
  wave[40] = wave[41] = wave[42] = 0xFF;
  WriteFile(dir + "cut.wav", wave);
  Bytes noise(3000);
  unsigned state = 1;
  for (unsigned char& b : noise) b = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 16);
  WriteFile(dir + "noise.mp3", noise);
  WriteFile(dir + "q\"uote.mid", midi);
  WriteFile(dir + "q\"uote.wav", ReadFile(dir + "tone.wav"));
  WriteFile(dir + "q\"uote.mp3", mp3);
  // Two seconds of video, and one cut inside its header.
  const Bytes video = AviVideo(50);
  WriteFile(dir + "clip.avi", video);
  WriteFile(dir + "cut.avi", Bytes(video.begin(), video.begin() + 100));
  std::printf("media fixtures in %s\n", dir.c_str());
  return 0;
}
