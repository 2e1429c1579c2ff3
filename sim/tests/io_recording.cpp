// The reader of a recording's streams: directives set the frame of the
// samples after them, and a line that is not of the format stops the
// reading at its line number with what was wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host.h"
#include "sim/recording.h"

namespace {

// Splits small texts into lines, feeds them to sim::readStream and checks what lands in the Track
// and in the error and line outputs. The first test passes one Track through a position, an
// attitude and an events stream in turn. The table of bad inputs gives each case a fresh Track, so
// its count of kept entries is its own. Recording names are checked separately, without a Track.
std::vector<std::string> Lines(const std::string& text) { return sim::splitLines(text.data(), text.size()); }

TEST(RecordingStreams, DirectivesSetTheFrameOfTheSamplesAfterThem) {
    sim::Track t;
    std::string error;
    int line = 0;
    // FRM EQUATORIAL and CRD POLAR stand between the two samples, so only the second carries them,
    // while REF is given once and still holds for it. The blank line is passed over.
    ASSERT_TRUE(sim::readStream(sim::StreamKind::Pos,
                                Lines("STARTMJD 51982.5\nREF Earth\nFRM ECLIPTIC\nCRD CARTESIAN\n"
                                      "0 6771000 0 0 0 7672.6 0\n\nFRM EQUATORIAL\nCRD POLAR\n"
                                      "2 6771000 -1.5 0.5 0 1e-3 0\n"),
                                t, error, line))
        << line << ": " << error;
    EXPECT_EQ(t.startMjd, 51982.5);
    // Fatal on a wrong count, because the checks below index both samples.
    ASSERT_EQ(t.pos.size(), 2u);
    EXPECT_FALSE(t.pos[0].polar || t.pos[0].equatorial);
    EXPECT_TRUE(t.pos[1].polar && t.pos[1].equatorial);
    EXPECT_EQ(t.pos[1].ref, sim::earthBody());
    // -1.5 has an exact binary form, so equality needs no tolerance.
    EXPECT_EQ(t.pos[1].p.y, -1.5);
    ASSERT_TRUE(
        sim::readStream(sim::StreamKind::Att, Lines("FRM HORIZON\nREF Earth\n1 0.1 0.2 -1.5\n"), t, error, line));
    ASSERT_EQ(t.att.size(), 1u);
    EXPECT_TRUE(t.att[0].horizon);
    // The tag ends at the first blank; both spaces after GEAR are dropped, but the one inside "UP
    // now" stays in the data.
    ASSERT_TRUE(sim::readStream(sim::StreamKind::Events, Lines("0 ENG 0:0 1:0\n3.5 GEAR  UP now\n"), t, error, line));
    ASSERT_EQ(t.events.size(), 2u);
    EXPECT_EQ(t.events[1].tag, "GEAR");
    EXPECT_EQ(t.events[1].data, "UP now");
    EXPECT_EQ(t.events[1].line, 2);
}

TEST(RecordingStreams, ALineNotOfTheFormatStopsTheReadingAtItsNumber) {
    const std::string head = "STARTMJD 51982.5\nREF Earth\n";
    const struct {
        sim::StreamKind kind;
        std::string text;
        int line;
        const char* error;
        size_t kept;  // samples or events before the bad line
    } cases[] = {
        {sim::StreamKind::Pos, head + "FRM GALACTIC\n", 3, "FRM takes ECLIPTIC or EQUATORIAL", 0},
        {sim::StreamKind::Att, head + "FRM EQUATORIAL\n", 3, "FRM takes ECLIPTIC or HORIZON", 0},
        {sim::StreamKind::Pos, "REF Vulcan\n", 1, "REF names no body the host knows", 0},
        {sim::StreamKind::Pos, "STARTMJD soon\n", 1, "STARTMJD takes a date", 0},
        {sim::StreamKind::Pos, head + "1 1 2 3 0 0 0\n0.5 1 2 3 0 0 0\n", 4, "a sample before the one above", 1},
        {sim::StreamKind::Pos, head + "1 1 2 3 0 0\n", 3, "a position sample takes a time, a position and its rates",
         0},
        {sim::StreamKind::Pos, head + "1 1e16 2 3 0 0 0\n", 3, "a position sample beyond what the host can hold", 0},
        {sim::StreamKind::Pos, head + "CRD POLAR\n1 6e6 1e300 0 0 0 0\n", 4,
         "a position sample beyond what the host can hold", 0},
        {sim::StreamKind::Pos, head + "1 nan 2 3 0 0 0\n", 3,
         "a position sample takes a time, a position and its rates", 0},
        {sim::StreamKind::Att, "0 1 2 3\n-1 1 2 3\n", 2, "not a directive nor a time: -1", 1},
        {sim::StreamKind::Att, "0 1 2\n", 1, "an attitude sample takes a time and three angles", 0},
        {sim::StreamKind::Events, "1 ENG 0:1\n2\n", 2, "an event without a tag", 1},
        {sim::StreamKind::Events, "2 ENG 0:1\n1 ENG 0:0\n", 2, "an event before the one above", 1},
        {sim::StreamKind::Events, "STARTMJD 51982.5\n", 1, "not a directive nor a time: STARTMJD", 0},
        {sim::StreamKind::Events, "1 ENG 0:1\n2 NOTE " + std::string(20000, 'x') + "\n", 2,
         "line longer than 16384 characters", 1},
    };
    for (const auto& c : cases) {
        sim::Track t;
        std::string error;
        int line = 0;
        // The message is cut to 60 characters because one case holds a line of over 20000.
        EXPECT_FALSE(sim::readStream(c.kind, Lines(c.text), t, error, line)) << c.text.substr(0, 60);
        EXPECT_EQ(line, c.line) << c.text.substr(0, 60);
        EXPECT_EQ(error, c.error) << c.text.substr(0, 60);
        // Each case reads one kind of stream, so the sum would also show an entry put in the wrong
        // list.
        EXPECT_EQ(t.pos.size() + t.att.size() + t.events.size(), c.kept) << c.text.substr(0, 60);
    }
}

TEST(RecordingStreams, ARecordingsNameIsOneFileNameComponent) {
    for (const char* good : {"Mojave to Edwards", "SkivraTakeoff", "run-2_b.1", "a"})
        EXPECT_TRUE(sim::goodRecordingName(good)) << good;
    // Dots and spaces are refused by position: "run-2_b.1" passes above, but a leading, trailing
    // or doubled dot does not.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", ".hidden", " lead", "trail ", "dot.", "a..b", "c:x",
                            "tab\tx", "q?", "star*", "pipe|", "\x7f"})
        EXPECT_FALSE(sim::goodRecordingName(bad)) << bad;
    // The longest accepted name is 64 characters; both sides of the limit are tested.
    EXPECT_TRUE(sim::goodRecordingName(std::string(64, 'n')));
    EXPECT_FALSE(sim::goodRecordingName(std::string(65, 'n')));
}

}  // namespace
