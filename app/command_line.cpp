/*
 * Reads the program's arguments into an AppOptions and writes the texts that describe them, all by
 * walking one constant table. Each row carries a captureless lambda that checks its own value and
 * stores it, so ParseCommandLine only matches names, hands over values and, once the arguments are
 * used up, refuses combinations that do not go together. Those last checks see the fields alone,
 * so rows such as `--frames` must refuse the value that stands for "not given". Usage wraps the
 * short help to a terminal, while ManualOptions and ReadmeOptionTable prefer the longer detail and
 * escape it with Troff and MarkdownCell.
 */
#include "app/command_line.h"

#include <algorithm>

#include "engine/front/headless/scenario.h"
#include "engine/i18n/languages.h"
#include "game/core/data_provider.h"
#include "game/core/desktop_controls.h"

namespace app {
namespace {

using engine::Quoted;

// A whole number from `least` to `most`, or "" with `error` left to the caller.
bool WholeIn(const std::string& v, long long least, long long most, long long& n) {
  // Both bounds are inclusive. The range is looked at only after the parse succeeds, and the
  // caller words the message, since it alone knows the option's name.
  return engine::ParseInt(v, n) && n >= least && n <= most;
}

// Stores the value first and judges it after, so an empty one does reach `field`; the returned
// message is what makes ParseCommandLine stop there.
std::string NonEmpty(std::string& field, const std::string& v, std::string_view error) {
  field = v;
  return v.empty() ? std::string(error) : "";
}

// The table. Keep `help` to what fits a line or two of a terminal; `detail`
// is what a player reads in the manual and the README.
constexpr Option kOptions[] = {
    {.name = "--headless",
     .help = "run on a virtual clock without a window",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.headless = true; return ""; }},
    {.name = "--data-dir",
     .value = "DIR",
     .help = "persistent data folder (default: the user's data folder)",
     .detail = "the persistent data folder (default `$XDG_DATA_HOME/rescue-boat`, else "
               "`~/.local/share/rescue-boat`)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string { o.dataDir = v; return ""; }},
    {.name = "--script",
     .value = "FILE|-",
     .help = "headless scenario to run (default: the autopilot demo)",
     .detail = "headless scenario (default: `wait 5`, the start-up and the menu)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string { o.scriptPath = v; return ""; }},
    {.name = "--events",
     .value = "FILE|-",
     .help = "where headless events go, one JSON line each (default: -)",
     .detail = "where headless events go, one JSON line each (default: standard output)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string { o.eventsPath = v; return ""; }},
    {.name = "--fps",
     .value = "N",
     .help = "headless frames per second (default 60)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       double fps = 0;
       // Both ends pass, and so does a fraction such as 29.97; 0.5 is refused. `o.fps` is written
       // only after the check and keeps its 60 otherwise.
       if (!engine::ParseDouble(v, fps) || fps < 1 || fps > 1000)
         return "--fps " + Quoted(v) + " is not a frame rate from 1 to 1000";
       o.fps = fps;
       return "";
     }},
    {.name = "--platform",
     .value = "NAME",
     .help = "android, iphone or desktop (default desktop)",
     .detail = "what the platform test reports: android, iphone or desktop (default desktop)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       bool ok = false;
       // The field is assigned before `ok` is looked at, so after an unknown name it holds
       // whatever the lookup gave back. The error returned next keeps the parse from succeeding
       // with it.
       o.platform = engine::PlatformKindFromName(v, &ok);
       return ok ? "" : "--platform " + Quoted(v) + " is not one of android, iphone, desktop";
     }},
    {.name = "--seed",
     .value = "N",
     .help = "seed of the game's random numbers (default 1)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       long long n = 0;
       // Negative numbers are refused before the conversion below, which would wrap -1 to
       // 18446744073709551615. The largest seed is therefore that of a signed 64-bit number.
       if (!engine::ParseInt(v, n) || n < 0) return "--seed " + Quoted(v) + " is not a whole number";
       o.seed = std::uint64_t(n);
       return "";
     }},
    {.name = "--ads",
     .value = "MODE",
     .help = "simulated ads: fill, empty or early-close (default fill)",
     .detail = "behaviour of the simulated ads kit: fill, empty or early-close (default fill)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       // The words are compared exactly, so `Fill` is refused. A new mode needs its branch here
       // and its name in the message, the help and the detail.
       if (v == "fill") o.ads = game::AdsFill::Fill;
       else if (v == "empty") o.ads = game::AdsFill::Empty;
       else if (v == "early-close") o.ads = game::AdsFill::EarlyClose;
       else return "--ads " + Quoted(v) + " is not one of fill, empty, early-close";
       return "";
     }},
    {.name = "--promo-url",
     .value = "URL",
     .help = "address of the cross-promotion descriptor",
     .detail = "address of the cross-promotion descriptor (none is built in); the game keeps the first 64 apps it "
               "lists, and their icons only as PNG pictures of at most 1024 × 1024 pixels and 1 MB each, 8 MB "
               "together; the descriptor, downloaded or cached, at most 4 MB. A download replaces the cache when its "
               "version is greater, or when the cache claims one more than 1000 ahead of it (damage, not news). A "
               "cached icon that does not decode is fetched again when it is picked",
     .apply = [](AppOptions& o, const std::string& v) -> std::string { o.promoUrl = v; return ""; }},
    {.name = "--ad-unit-ids",
     .value = "B,I,R",
     .help = "banner, interstitial and rewarded ad unit ids (default: the simulated kit's test units)",
     .detail = "banner, interstitial and rewarded ad unit ids, none empty (default: the simulated kit's test units)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       // Finds the two commas; without a first one, `second` takes over its npos so that one test
       // below covers both cases. For `a,b,c` first is 1 and second is 3, and the middle id is
       // substr(2, 1), `b`.
       auto first = v.find(','), second = first == std::string::npos ? first : v.find(',', first + 1);
       // Too few commas and a third comma are both refused, so an id cannot itself contain a
       // comma.
       if (second == std::string::npos || v.find(',', second + 1) != std::string::npos)
         return "--ad-unit-ids " + Quoted(v) + " is not three ids joined by commas";
       o.bannerAdId = v.substr(0, first);
       o.interstitialAdId = v.substr(first + 1, second - first - 1);
       o.rewardAdId = v.substr(second + 1);
       // Counting commas does not catch `,b,c`, which splits into three parts with the first one
       // empty.
       if (o.bannerAdId.empty() || o.interstitialAdId.empty() || o.rewardAdId.empty())
         return "--ad-unit-ids " + Quoted(v) + " leaves an id empty (banner, interstitial, rewarded)";
       return "";
     }},
    {.name = "--level",
     .value = "N|all",
     .help = "start in the play scene with level N (1-15), or play all",
     .detail = "start in the play scene with level N (1-15), or with `all` play every level in order",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       long long n = 0;
       // `all` is stored as 0, and the range starts at 1, so a typed 0 is refused instead of
       // meaning every level. A level that was not given stays an empty optional, which is
       // different from 0.
       if (v == "all") o.level = 0;
       else if (WholeIn(v, 1, game::kLevelCount, n)) o.level = int(n);
       else
         return "--level " + Quoted(v) + " is not a level from 1 to " + std::to_string(game::kLevelCount) +
                " or 'all'";
       return "";
     }},
    {.name = "--boat",
     .value = "M",
     .help = "the boat for --level (1-3, default 1)",
     .detail = "the boat for `--level`, 1-3 (default 1)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       long long n = 0;
       // Only the range is checked: a boat given without `--level` is accepted by the parser.
       if (!WholeIn(v, 1, game::kBoatCount, n))
         return "--boat " + Quoted(v) + " is not a boat from 1 to " + std::to_string(game::kBoatCount);
       o.boat = int(n);
       return "";
     }},
    {.name = "--autoplay",
     .help = "let the autopilot play the level",
     .detail = "the autopilot plays (it follows the guidance arrow); headless with `--level` and no `--script`, it "
               "plays the level, or all fifteen in order, to the outcome and prints a table (level, outcome, time "
               "used, reward) on standard error",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.autoplay = true; return ""; }},
    {.name = "--offline",
     .help = "the network reachability query reports no network",
     .detail = "the network reachability query reports no network, headless and in the window (the free-cash video "
               "is then refused with the toast \"No Internet Available\")",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.offline = true; return ""; }},
    {.name = "--frames",
     .value = "N",
     .help = "window: stop after N frames",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       long long n = 0;
       // 0 is refused because in AppOptions it means no limit, and the checks at the end of
       // ParseCommandLine take `frames > 0` as the sign that the option was given.
       if (!engine::ParseInt(v, n) || n < 1) return "--frames " + Quoted(v) + " is not a number of frames from 1 up";
       o.frames = n;
       return "";
     }},
    {.name = "--screenshot",
     .value = "FILE",
     .help = "window: write the last frame to FILE as PNG (needs --frames)",
     .detail = "window: write the last of those frames to FILE as a PNG",
     .apply = [](AppOptions& o, const std::string& v) { return NonEmpty(o.screenshotPath, v, "--screenshot needs a file name"); }},
    {.name = "--draw-rate",
     .value = "N",
     .help = "window: draw at most N frames a second (1-60)",
     .detail = "window: draw at most N frames a second, 1-60 (default 60, or 30 where no GPU draws and the CPU does it "
               "all)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       long long n = 0;
       // As with `--frames`, 0 is kept for "not given" and cannot be typed.
       if (!WholeIn(v, 1, 60, n)) return "--draw-rate " + Quoted(v) + " is not a number of frames a second from 1 to 60";
       o.drawRate = int(n);
       return "";
     }},
    {.name = "--window-size",
     .value = "WxH",
     .help = "window size",
     .detail = "window: open at that size, 320x180 to 16384x16384 (default: the size it had when last closed, else "
               "1280 × 720)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       // Splits at the first lower-case x: `1920x1080` has it at 4, giving `1920` and `1080`. A
       // second x stays in the height's text.
       const std::size_t x = v.find('x');
       long long w = 0, h = 0;
       // The npos test has to come first: npos + 1 is 0, so the height would otherwise be read
       // from the whole text. Width and height are stored only when both pass, which lets the
       // check against `--headless` look at the width alone.
       if (x == std::string::npos || !WholeIn(v.substr(0, x), 320, 16384, w) || !WholeIn(v.substr(x + 1), 180, 16384, h))
         return "--window-size " + Quoted(v) + " is not a size like 1920x1080 (320x180 to 16384x16384)";
       o.windowWidth = int(w);
       o.windowHeight = int(h);
       return "";
     }},
    {.name = "--ui-scale",
     .value = "PERCENT",
     .help = "interface scale, 100-200 in steps of 25",
     .detail = "the interface scale for this run, 100 to 200 in steps of 25, not stored (default: the one chosen on "
               "the Controls page, else the display's; see [Interface scale](#interface-scale))",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       long long n = 0;
       // The step is counted from the least scale, not from 0. With 100 and 25, 125 leaves 25 % 25
       // = 0 and passes, while 110 leaves 10 and is refused.
       if (!WholeIn(v, game::kScaleLeast, game::kScaleMost, n) || (n - game::kScaleLeast) % game::kScaleStep != 0)
         return "--ui-scale " + Quoted(v) + " is not a scale from 100 to 200 in steps of 25";
       o.interfaceScale = int(n);
       return "";
     }},
    {.name = "--language",
     .value = "CODE",
     .help = "texts in en, de, es, ar, ja or qps (pseudo) for this run",
     .detail = "the texts' language for this run, not stored: `en`, `de`, `es`, `ar`, `ja`, or `qps`, a "
               "pseudo-language for testing layouts (default: the one chosen in the settings, else the first of the "
               "system's preferred languages the game has, else English)",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       // The lookup serves only as a check here; what is kept is the code as typed.
       if (!engine::FindLanguage(v)) return "--language " + Quoted(v) + " is not one of en, de, es, ar, ja, qps";
       o.language = v;
       return "";
     }},
    {.name = "--frame-stats",
     .help = "window: log the loop's cost every 5 s",
     .detail = "window: log every 5 s what the loop cost (CPU per wall second, frames drawn, frame times)",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.frameStats = true; return ""; }},
    {.name = "--view-events",
     .help = "a \"view\" event each frame of play",
     .detail = "while a level is played, one `view` event a frame (see [Events](docs/headless.md#events)): what the "
               "player sees of the body, the target and the dangers, and what the interface covers",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.viewEvents = true; return ""; }},
    {.name = "--replay",
     .value = "FILE",
     .help = "play a replay back (window: Space, 1 2 4 speed)",
     .detail = "play a replay back (see [Replays](#replays-best-times-and-the-ghost)): headless as fast as it goes, in "
               "the window to be watched (Space pauses, 1 2 4 set the speed, Escape ends); exit 0 when it ended as "
               "recorded with every state hash equal, 1 when it did not (the message names the first differing step), "
               "2 for a bad file or one that no longer matches the game",
     .apply = [](AppOptions& o, const std::string& v) { return NonEmpty(o.replayPath, v, "--replay needs a file name"); }},
    {.name = "--record",
     .value = "FILE",
     .help = "also write the level's replay to FILE",
     .detail = "also write the replay of the level played (headless or in the window; of several, the last) to FILE; "
               "a FILE that cannot be written (a folder, a path under a file) ends the game at the start with exit 1",
     .apply = [](AppOptions& o, const std::string& v) { return NonEmpty(o.recordPath, v, "--record needs a file name"); }},
    {.name = "--captions",
     .help = "show captions of the sounds that carry information",
     .detail = "captions of the sounds that carry information for this run, as the settings' switch shows them (see "
               "[Assists and captions](#assists-and-captions))",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.access.captions = true; return ""; }},
    {.name = "--game-speed",
     .value = "PERCENT",
     .help = "assist: the game at 100, 75 or 50 % speed, its countdown on game time",
     .detail = "assist for this run: the game at 100, 75 or 50 % of its speed, the countdown then on game time",
     .apply = [](AppOptions& o, const std::string& v) -> std::string {
       long long n = 0;
       // The wide range in front is there for the cast: a number such as 4294967396 would
       // typically become 100 as an int and pass for a game speed. IsGameSpeed then decides which
       // of the small numbers count.
       if (!WholeIn(v, 0, 1000, n) || !game::IsGameSpeed(int(n)))
         return "--game-speed " + Quoted(v) + " is not one of the game speeds 100, 75, 50";
       o.access.gameSpeed = int(n);
       return "";
     }},
    {.name = "--more-time",
     .help = "assist: half as much time again on the countdown",
     .detail = "assist for this run: the countdown starts at half as much time again",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.access.moreTime = true; return ""; }},
    {.name = "--auto-throttle",
     .help = "assist: the boat drives ahead by itself, the player steers",
     .detail = "assist for this run: the boat drives ahead by itself unless braked or put astern; the player steers",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.access.autoThrottle = true; return ""; }},
    {.name = "--gallery",
     .value = "DIR",
     .help = "window: screenshots of the start-up and the menu panels, or with --level of each level's moments, into "
             "DIR, then end",
     .detail = "window: write screenshots into DIR and end (see [Gallery](docs/tools.md#gallery)): of the start-up and "
               "each menu panel, or with `--level N|all` (and `--boat M`) of each level's moments",
     .apply = [](AppOptions& o, const std::string& v) { return NonEmpty(o.galleryDir, v, "--gallery needs a folder"); }},
    {.name = "--version",
     .help = "print the version and end",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.version = true; return ""; }},
    {.name = "--help",
     .help = "this text",
     .detail = "print the options and end",
     .apply = [](AppOptions& o, const std::string&) -> std::string { o.help = true; return ""; },
     .alias = "-h"},
};

// The column where help texts begin, and the last one they may fill; 79 leaves the final column of
// an 80-column terminal free.
constexpr std::size_t kHelpColumn = 25, kHelpWidth = 79;

// The option as a user types it, `--fps N`, or the bare name for a switch. ManualOptions does not
// use it, because there the name and the value are set in different fonts.
std::string Heading(const Option& opt) {
  std::string s(opt.name);
  if (!opt.value.empty()) s += " " + std::string(opt.value);
  return s;
}

// Falls back to the help line, so a row needs a detail only where the manual has more to say than
// the terminal. The view points into the option's own text and copies nothing.
std::string_view Detail(const Option& opt) { return opt.detail.empty() ? opt.help : opt.detail; }

// `text` in words, each line after the first indented to `column`, none past `width`.
std::string Wrapped(std::string_view text, std::size_t start, std::size_t column, std::size_t width) {
  std::string out;
  // `at` is the column the next character goes to. It begins at `start` because the caller may
  // already have written part of the first line, as Usage does with the option's name.
  std::size_t at = start;
  while (!text.empty()) {
    // Words end at single spaces. For the last word find gives npos, substr takes all that is
    // left, and `text` becomes empty below, which ends the loop.
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // The 1 is the space before the word. At column 70 a word of 8 ends at 79 and stays; one of 9
    // would reach 80 and moves down. The first word of a line is put there however long it is,
    // since a break would gain it nothing. Lengths are in bytes, so a character outside ASCII
    // counts as more than one column.
    if (at > column && at + 1 + word.size() > width) {
      out += "\n" + std::string(column, ' ');
      at = column;
    } else if (at > column) {
      out += ' ';
      ++at;
    }
    out += word;
    at += word.size();
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  }
  return out;
}

// Markdown of a detail as troff: `code` bold, [text](#anchor) as its text,
// minus signs and backslashes escaped.
std::string Troff(std::string_view text) {
  std::string out;
  bool code = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Opening and closing backquotes look alike, so `code` remembers which one is due. An unpaired
    // backquote in a detail would leave the rest of the page's text bold.
    if (c == '`') {
      out += code ? "\\fR" : "\\fB";
      code = !code;
    } else if (c == '[' && text.find("](", i) != std::string_view::npos) {
      // The link's text stays; its target, a section of the README or docs/, means nothing here.
      const std::size_t close = text.find("](", i), end = text.find(')', close);
      // The link's text goes through the same escaping. The recursion is one level deep at most,
      // because the piece ends at the first `](` and so cannot hold another link.
      out += Troff(text.substr(i + 1, close - i - 1));
      // Leaves `i` on the closing parenthesis, which the loop's own ++i then passes. Without one,
      // the rest of the text is dropped as the link's target.
      i = end == std::string_view::npos ? text.size() : end;
    } else if (c == '-') {
      // A bare `-` may be printed as a hyphen; `\-` gives the minus sign that option names need if
      // they are to be searched for or copied from the page.
      out += "\\-";
    } else if (c == '\\') {
      // `\e` prints a backslash; a bare one would start an escape sequence.
      out += "\\e";
    } else {
      out += c;
    }
  }
  // A troff line that begins with a dot or an apostrophe is taken as a request; the zero-width
  // `\&` in front makes it text again. Only the very start is looked at, so a detail must not
  // contain line breaks.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// A bare `|` ends a table cell, even inside backquotes, so `FILE|-` is written as `FILE\|-`. The
// rest of the Markdown passes through unchanged, which keeps the links and code of a detail
// working in the README.
std::string MarkdownCell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

// The span points at the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const Option> Options() { return kOptions; }

// Has no line break at its end, unlike the texts of Usage and UsageLine; whoever prints it adds
// one.
std::string VersionLine() { return std::string("rescue-boat ") + RB_VERSION; }

// Ends its own line: UsageLine continues directly below it, and Usage adds one more break for an
// empty line.
constexpr const char* kUsage = "usage: rescue-boat [--headless] [options]\n";

std::string UsageLine() { return std::string(kUsage) + "(rescue-boat --help lists the options)\n"; }

std::string Usage() {
  std::string out = std::string(kUsage) + "\n";
  for (const Option& opt : kOptions) {
    std::string line = "  " + (opt.alias.empty() ? "" : std::string(opt.alias) + ", ") + Heading(opt);
    // Pads the name out to the help column, and keeps at least one space when the name is too long
    // for it: a line of 10 characters grows to 25, one of 30 to 31.
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    // The padded length is passed as the start, so Wrapped knows how much of the first line is
    // taken; further lines are indented to the help column.
    out += line + Wrapped(opt.help, line.size(), kHelpColumn, kHelpWidth) + "\n";
  }
  // The closing paragraph starts at column 0 and has no indent, so it uses the full width.
  out += "\n" +
         Wrapped("Every message also goes to rescue-boat.log in the data folder (the run before's is "
                 "rescue-boat.previous.log; a headless --replay keeps none); attach them to a fault report.",
                 0, 0, kHelpWidth) +
         "\n";
  return out;
}

// Reads from index 0, so the program's own name must not be in `args`. Options apply from left to
// right and a repeated one overwrites the earlier value. After a false return `o` may already hold
// the options before the bad one, so it should not be used. `--help` and `--version` only set a
// flag: the arguments after them are still checked and can still fail.
bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const Option* opt = nullptr;
    // Names are compared whole, so neither `--fps=30` nor a shortened name is known. No two rows
    // may share a name or alias, since the later row would win.
    for (const Option& candidate : kOptions)
      if (a == candidate.name || (!candidate.alias.empty() && a == candidate.alias)) opt = &candidate;
    if (!opt) {
      error = "unknown option " + Quoted(a);
      return false;
    }
    std::string value;
    // The row's `value` text doubles as the sign that the option takes one; a switch leaves it
    // empty and is applied with an empty string.
    if (!opt->value.empty()) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like, which lets a lone `-` through for
      // `--script` and `--events`. The increment keeps it from being read as an option on the next
      // round.
      value = args[++i];
    }
    if (std::string e = opt->apply(o, value); !e.empty()) {
      error = e;
      return false;
    }
  }
  // The combinations are checked after the loop, so the order in which options were typed makes no
  // difference. Options that were given are recognised by values differing from their defaults.
  if (o.headless &&
      (o.frames > 0 || !o.screenshotPath.empty() || o.frameStats || !o.galleryDir.empty() || o.drawRate > 0 ||
       o.windowWidth > 0)) {
    error = "--frames, --screenshot, --draw-rate, --window-size, --frame-stats and --gallery are for the window, not "
            "--headless";
    return false;
  }
  if (!o.galleryDir.empty() && (o.frames > 0 || !o.screenshotPath.empty())) {
    error = "--gallery takes its own screenshots; leave out --frames and --screenshot";
    return false;
  }
  // `o.level` is tested for being there, not for its number, so `--level all`, stored as 0, is
  // refused here too.
  if (!o.replayPath.empty() && (o.level || o.autoplay || !o.scriptPath.empty() || !o.galleryDir.empty() ||
                                !o.recordPath.empty())) {
    error = "--replay plays its own level; leave out --level, --autoplay, --script, --gallery and --record";
    return false;
  }
  // The picture is taken of the last frame, and without a frame count there is no telling which
  // that will be.
  if (!o.screenshotPath.empty() && o.frames == 0) {
    error = "--screenshot needs --frames N to say which frame to take";
    return false;
  }
  return true;
}

std::string ManualOptions() {
  std::string out;
  for (const Option& opt : kOptions) {
    // `.TP` makes the next line the tag and the text after it the indented body, so the name and
    // the detail must each stay on one line. `--help` gives the tag `\fB\-h\fR, \fB\-\-help\fR`.
    out += ".TP\n";
    if (!opt.alias.empty()) out += "\\fB" + Troff(opt.alias) + "\\fR, ";
    out += "\\fB" + Troff(opt.name) + "\\fR";
    if (!opt.value.empty()) out += " \\fI" + Troff(opt.value) + "\\fR";
    out += "\n" + Troff(Detail(opt)) + "\n";
  }
  return out;
}

std::string ReadmeOptionTable() {
  std::string out = "| option | meaning |\n| --- | --- |\n";
  for (const Option& opt : kOptions) {
    // The name is escaped before the backquotes go round it. With its alias, the row for help
    // reads "| `-h`, `--help` | print the options and end |".
    std::string name = "`" + MarkdownCell(Heading(opt)) + "`";
    if (!opt.alias.empty()) name = "`" + std::string(opt.alias) + "`, " + name;
    out += "| " + name + " | " + MarkdownCell(Detail(opt)) + " |\n";
  }
  return out;
}

}  // namespace app
