// The run report (--report), script parameters (--param) and a small sweep
// through the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/host.h"
#include "tests/support/temp_folder.h"
#include "tools/runner.h"

namespace {

// Runs the orlaq command line and checks what it leaves behind: the HTML report, its plots and
// embedded pictures, the trace, the sweep table and the printed lines. Tests built on the Report
// fixture play a short script over a one-vessel scenario written to a temporary folder, and the
// picture and row tests use bundled scenarios under ORLAQ_ROOT. Runs happen in this process
// through runCommandLine, except for the sweep, which starts the built program through the shell.
// Files are read back whole as text, and expectInOrder checks that expected fragments follow one
// another.
std::string fileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Where each of the words stands in text, npos for one missing.
std::vector<size_t> positions(const std::string& text, const std::vector<std::string>& words) {
    std::vector<size_t> at;
    for (const std::string& w : words) at.push_back(text.find(w));
    return at;
}

// Each word is looked up from the start of the text, so it must be long enough for its first
// occurrence to be the one meant. A missing word has to fail before the comparison, because npos
// is the largest size_t and would pass as coming after its predecessor. The ASSERT leaves only
// this function; the calling test goes on.
void expectInOrder(const std::string& text, const std::vector<std::string>& words) {
    std::vector<size_t> at = positions(text, words);
    for (size_t i = 0; i < at.size(); i++) {
        ASSERT_NE(std::string::npos, at[i]) << words[i];
        if (i) {
            EXPECT_LT(at[i - 1], at[i]) << words[i - 1] << " before " << words[i];
        }
    }
}

// "T tell WORD" puts WORD on the status line, as the test's own command.
orlaq::CommandRegistrar regTell("tell", [](const orlaq::ScriptEvent& e, bool check, std::string& error) {
    // The count is tested in both modes, so a wrong line is refused while it is only being
    // checked, before anything is played.
    if (e.args.size() != 1) {
        error = "tell needs one word";
        return false;
    }
    // A check must leave the world untouched. The "%s" keeps a percent sign in the word from being
    // read as a format, and a word longer than the buffer is cut.
    if (!check) snprintf(sim::world().debugString, sizeof sim::world().debugString, "%s", e.args[0].c_str());
    return true;
});

class Report : public ::testing::Test {
protected:
    TempFolder tmp{"orlaq-report"};
    std::string dir, scenario;
    std::ostringstream out, err;
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty
        // folder path.
        ASSERT_FALSE(tmp.path().empty());
        dir = tmp.path();
        tmp.write("Config/Vessels/Plain.cfg", "ClassName = Plain\n");
        // The velocity is at right angles to the position and close to circular speed at that
        // radius, so the ship stays in orbit for the few seconds a test lasts.
        scenario = tmp.write("one.scn",
                             "BEGIN_FOCUS\n  Ship A\nEND_FOCUS\nBEGIN_SHIPS\n"
                             "A:Plain\n  STATUS Orbiting Earth\n  RPOS 6771000 0 0\n  RVEL 0 7672.6 0\nEND\n"
                             "END_SHIPS\n");
    }
    // Runs to 4 s in steps of 0.5 s unless the extra options, which come last, say more. An empty
    // script means no --script at all. The script is always named s.txt, the name that the
    // expected problem messages quote.
    int run(std::vector<std::string> extra, const std::string& script) {
        std::vector<std::string> args = {"run", scenario, "--root", dir, "--dt", "0.5", "--until", "4"};
        if (!script.empty()) args.insert(args.end(), {"--script", tmp.write("s.txt", script)});
        args.insert(args.end(), extra.begin(), extra.end());
        // The streams are shared by all runs of a test, so they are emptied first; a loop of runs
        // then sees only the latest messages.
        out.str("");
        err.str("");
        return orlaq::runCommandLine(args, out, err);
    }
};

TEST_F(Report, PageHoldsTheEventsInPhasesEscapedWithTheSummaryAndProblems) {
    const std::string rep = dir + "/rep";
    EXPECT_EQ(1, run({"--report", rep},
                     "0 phase climb & <turn>\n"
                     "1 tell <script>alert(1)</script>\n"
                     "1.5 tell x\"onload='y'\n"
                     "2 phase coast\n"
                     "2.5 tell same\n"
                     "3 nonsense\n"));
    EXPECT_NE(std::string::npos, out.str().find("summary: report saved in " + rep + "/report.html\n")) << out.str();
    const std::string page = fileText(rep + "/report.html");
    ASSERT_FALSE(page.empty());
    // Nothing a line says becomes markup.
    EXPECT_EQ(std::string::npos, page.find("<script>"));
    EXPECT_EQ(std::string::npos, page.find("<turn>"));
    EXPECT_EQ(std::string::npos, page.find("onload='"));
    expectInOrder(page, {"id=\"summary\"", "exit status <b class=\"bad\">1</b>", "s.txt:6: unknown command nonsense",
                         "<h3 class=\"phase\" id=\"phase-1\">climb &amp; &lt;turn&gt; <small>from 0.000 s",
                         "1.000</td><td class=\"x\">&lt;script&gt;alert(1)&lt;/script&gt;",
                         "1.500</td><td class=\"x\">x&quot;onload=&#39;y&#39;",
                         "<h3 class=\"phase\" id=\"phase-2\">coast", "2.500</td><td class=\"x\">same"});
    // The summary's lines, the plot of the trace written beside the page.
    EXPECT_NE(std::string::npos, page.find("<li>1 problem reported</li>"));
    EXPECT_NE(std::string::npos, page.find("<img class=\"plot\" src=\"data:image/png;base64,iVBORw0KGgo"));
    EXPECT_NE(std::string::npos, fileText(rep + "/trace.csv").find("time_s,vessel,"));
    // And a plot of each phase, from its line to the next one's, the last to
    // the end of the run, their names escaped.
    expectInOrder(page, {"id=\"plots\"", "alt=\"plot of phase climb &amp; &lt;turn&gt;\"",
                         "<figcaption>phase climb &amp; &lt;turn&gt;: 0.000 to 2.000 s</figcaption>",
                         "<figcaption>phase coast: 2.000 to ", "id=\"pictures\""});
    // A PNG starts with one non-text byte followed by the letters PNG, hence the offset of 1. For
    // a missing file the text is empty and compare throws out_of_range, which gtest also counts as
    // a failure.
    for (const char* png : {"/phase-01.png", "/phase-02.png"})
        EXPECT_EQ(0, fileText(rep + png).compare(1, 3, "PNG")) << png;
}

// Phases shorter than the trace's interval still get their plots: each
// draws the rows on either side of it.
TEST_F(Report, PhasesBetweenTwoTraceRowsArePlottedToo) {
    const std::string rep = dir + "/rep";
    // With a row every 2 s, the phases from 0.5 to 1 s and from 1 to 1.5 s lie wholly between the
    // rows at 0 and 2 s.
    ASSERT_EQ(0, run({"--report", rep, "--trace-every", "2"}, "0.5 phase a\n1 phase b\n1.5 phase c\n")) << err.str();
    for (const char* png : {"/phase-01.png", "/phase-02.png", "/phase-03.png"})
        EXPECT_EQ(0, fileText(rep + png).compare(1, 3, "PNG")) << png;
}

TEST_F(Report, ATraceOfTheCommandLineIsPlottedBesideThePage) {
    const std::string rep = dir + "/rep", csv = dir + "/mine.csv";
    // Naming a trace file moves only the trace; the plot still goes into the report folder.
    ASSERT_EQ(0, run({"--report", rep, "--trace", csv}, "1 tell a\n")) << err.str();
    EXPECT_NE(std::string::npos, fileText(csv).find("time_s,vessel,"));
    EXPECT_NE(std::string::npos, out.str().find("summary: trace saved in " + csv + "\n"));
    EXPECT_NE(std::string::npos, out.str().find("summary: plot saved in " + rep + "/plot.png\n"));
    EXPECT_NE(std::string::npos, fileText(rep + "/report.html").find("1.000</td><td class=\"x\">a</td>"));
}

TEST_F(Report, BadReportFolderIsACommandLineError) {
    tmp.write("afile", "x");
    // A plain file already stands at that path, so it cannot serve as a folder. Status 2 marks a
    // refused command line, as against 1 for problems in a script.
    EXPECT_EQ(2, run({"--report", dir + "/afile"}, ""));
    EXPECT_NE(std::string::npos, err.str().find("bad value for --report")) << err.str();
}

// The pictures a run takes come in the order taken, each embedded, with its
// time and name, on the bundled runway.
TEST(ReportPictures, EveryPictureIsEmbeddedInOrder) {
    const char* root = getenv("ORLAQ_ROOT");
    // Must stop here when the variable is unset: a std::string cannot be made from a null pointer.
    ASSERT_TRUE(root);
    TempFolder tmp("orlaq-report");
    const std::string script = tmp.write("s.txt",
                                         "0.5 phase look around\n"
                                         "0.5 view side SK-01 90 10\n"
                                         "1 snapshot cab\n"
                                         "1.5 view nose SK-01 0 10\n");
    std::ostringstream out, err;
    ASSERT_EQ(0, orlaq::runCommandLine({"run", "Orlaq\\SkivraRunway", "--root", root, "--until", "2", "--script",
                                        script, "--out", tmp.path(), "--report", tmp.file("rep")},
                                       out, err))
        << err.str();
    const std::string page = fileText(tmp.file("rep/report.html"));
    // The single snapshot line at 1 s yields two pictures, so three script lines give four names.
    expectInOrder(page, {"0.500 s: side-view.png", "1.000 s: cab-hud.png", "1.000 s: cab-vc10.png",
                         "1.500 s: nose-view.png"});
    // Every image is in the page itself.
    size_t images = 0, embedded = 0;
    for (size_t at = page.find("<img "); at != std::string::npos; at = page.find("<img ", at + 1)) {
        images++;
        const std::string png = "src=\"data:image/png;base64,iVBORw0KGgo";  // a PNG's signature
        // Looks for the first src at or after this tag and adds 1 when its data begins as a PNG
        // does.
        embedded += page.compare(page.find("src=\"", at), png.size(), png) == 0;
    }
    // The four pictures named above and at least one more image, such as a plot.
    EXPECT_GE(images, 5u);
    EXPECT_EQ(images, embedded);
    EXPECT_EQ(std::string::npos, page.find("not readable"));
}

// The hot entry rewrites its two wing messages in turn at every step: each
// is one row with its first and last time and its count.
TEST(ReportRows, MessagesTakingTurnsAreOneRowEach) {
    const char* root = getenv("ORLAQ_ROOT");
    ASSERT_TRUE(root);
    TempFolder tmp("orlaq-report");
    std::ostringstream out, err;
    ASSERT_EQ(0, orlaq::runCommandLine({"run", "Orlaq\\SkivraHotEntry", "--root", root, "--until", "130", "--report",
                                        tmp.file("rep")},
                                       out, err))
        << err.str();
    const std::string page = fileText(tmp.file("rep/report.html"));
    for (const char* wing : {"Right", "Left"}) {
        // Ending in the opening of the count, the text matches only a row that gathers repeats.
        const std::string row = std::string(wing) + " Wing Broken Due to Excessive Heat <i>(";
        const size_t at = page.find(row);
        ASSERT_NE(std::string::npos, at) << wing;
        EXPECT_EQ(std::string::npos, page.find(row, at + 1)) << wing << " in more than one row";
        // Its time cell: the first time "to" the last, in the last 0.04 s.
        const size_t cell = page.rfind("<td class=\"t\">", at);
        const std::string times = page.substr(cell, at - cell);
        // The messages alternate, so both cannot be the one written at the last step; the other
        // ends slightly earlier, and 129.9 accepts any time from there on.
        EXPECT_TRUE(times.find(" to 130.000<") != std::string::npos || times.find(" to 129.9") != std::string::npos)
            << times;
    }
}

// Same set-up as Report; the subclass only gives these tests a suite name of their own.
class Params : public Report {};

TEST_F(Params, ValuesGoIntoTheScriptLines) {
    // A parameter may stand for the time as well as for a word. Braces end the name where letters
    // follow, as in ${WORD}x, and $$ is a plain dollar: $$$WORD$$ reads as $, hi, $.
    ASSERT_EQ(0, run({"--param", "WORD=hi", "--param", "T2=2.5"}, "1 tell $WORD\n$T2 tell ${WORD}x\n3 tell $$$WORD$$\n")) << err.str();
    const std::string o = out.str();
    EXPECT_NE(std::string::npos, o.find("1.000: hi\n")) << o;
    EXPECT_NE(std::string::npos, o.find("2.500: hix\n")) << o;
    EXPECT_NE(std::string::npos, o.find("3.000: $hi$\n")) << o;
}

TEST_F(Params, UnknownAndUnusedParametersAreRefusedByLine) {
    EXPECT_EQ(1, run({"--param", "USED=1", "--param", "SPARE=2"}, "1 tell $USED\n2 tell $NOPE\n3 tell $\n4 tell ${USED\n"));
    const std::string e = err.str();
    for (std::string want : {"s.txt:2: no value for $NOPE (--param NOPE=VALUE)",
                             "s.txt:3: a '$' needs a parameter name", "s.txt:4: a '$' needs a parameter name",
                             "orlaq-sim: --param SPARE: no script line uses $SPARE"})
        EXPECT_NE(std::string::npos, e.find(want)) << want << "\n" << e;
    EXPECT_NE(std::string::npos, out.str().find("1.000: 1\n"));
}

TEST_F(Params, UnsafeValuesAndNamesAreCommandLineErrors) {
    // In order: no equals sign, no name, a name starting with a digit, an empty value, values with
    // a space, #, $ or ;, then a value of 65 characters and a name of 33, both too long.
    for (std::string bad : std::vector<std::string>{"X", "=1", "1X=2", "X=", "X=a b", "X=a#b", "X=$Y", "X=a;b", "X=" + std::string(65, 'a'),
                            std::string(33, 'N') + "=1"}) {
        EXPECT_EQ(2, run({"--param", bad}, "1 tell $X\n")) << bad;
        EXPECT_NE(std::string::npos, err.str().find("bad value for --param")) << bad << "\n" << err.str();
    }
    EXPECT_EQ(2, run({"--param", "X=1", "--param", "X=2"}, "1 tell $X\n"));
    EXPECT_NE(std::string::npos, err.str().find("X given twice"));
}

// Three runs of a sweep over a script parameter, through the program: one
// folder each, the table of their outcomes.
TEST_F(Report, SweepOfThreeRunsTabulatesTheirOutcomes) {
    // For V=2 the line becomes "2 phase at2", so both the time and the name tell the runs apart.
    const std::string script = tmp.write("sw.txt", "$V phase at$V\n");
    const std::string outDir = dir + "/sweep";
    // What follows the bare -- is the command line of each run. The single quotes keep the shell
    // from taking the > in the condition as a redirection.
    const std::string cmd = std::string("\"") + ORLAQ_SIM_EXE + "\" sweep --vary V=1:3:1 -j 3 --out \"" + outDir +
                            "\" --first at --max altitude_m --at 'time_s@time_s>2.5' -- \"" + scenario + "\" --root \"" + dir +
                            "\" --until 4 --script \"" + script + "\" > \"" + dir + "/sweep.txt\" 2>&1";
    ASSERT_EQ(0, std::system(cmd.c_str())) << fileText(dir + "/sweep.txt");
    const std::string csv = fileText(outDir + "/outcomes.csv");
    std::istringstream lines(csv);
    std::vector<std::string> rows;
    for (std::string l; std::getline(lines, l);) rows.push_back(l);
    // Fatal, because the rows are indexed below: the header and one row for each of the values 1,
    // 2 and 3.
    ASSERT_EQ(4u, rows.size()) << csv;
    EXPECT_EQ(0u, rows[0].find("run,V,exit,final_status,state,final_time_s,final_altitude_m,final_airspeed_mps,max_altitude_m,first at,time_s at time_s>2.5"))
        << rows[0];
    for (int i = 1; i <= 3; i++) {
        const std::string v = std::to_string(i);
        // Run 2 must begin "2,2,0,,flying,4,": run number, V, exit 0, an empty final status, the
        // state and the final time.
        EXPECT_EQ(0u, rows[i].find(v + "," + v + ",0,,flying,4,")) << rows[i];
        // The carriage return is there because getline removes only the newline; it also pins the
        // 3 to the end of the row.
        EXPECT_NE(std::string::npos, rows[i].find("," + v + ",3\r")) << rows[i];  // the first "at" line's time, the first row past 2.5 s
        EXPECT_NE(std::string::npos, fileText(outDir + "/run-00" + v + "/output.txt").find(v + ".000: phase at" + v));
    }
    EXPECT_NE(std::string::npos, fileText(outDir + "/outcomes.md").find("| run | V | exit |"));
    EXPECT_EQ(0, fileText(outDir + "/outcomes.png").compare(1, 3, "PNG"));
    // These lack a condition, have an empty one, compare with =, name no column, or compare with
    // something that is not a number.
    for (const char* bad : {"time_s", "time_s@", "time_s@time_s=2", "@time_s<2", "time_s@time_s<x"}) {
        const std::string refused = std::string("\"") + ORLAQ_SIM_EXE + "\" sweep --collect \"" + outDir + "\" --at '" +
                                    bad + "' > \"" + dir + "/bad.txt\" 2>&1";
        // Only zero or not is checked, as the way std::system encodes an exit status depends on
        // the platform.
        EXPECT_NE(0, std::system(refused.c_str())) << bad;
        EXPECT_NE(std::string::npos, fileText(dir + "/bad.txt").find("--at COL@OTHER<VALUE")) << bad;
    }
}

}  // namespace
