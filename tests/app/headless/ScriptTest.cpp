/*
 * Feeds script text to ParseScript and checks what comes back: an ordered command list, or an
 * error string that starts with the line at fault. Nothing is run, so the objects, components and
 * fields named in the scripts need not exist. One command struct serves many kinds, so number,
 * target, name, value and tolerance are read according to the kind. Values and call arguments are
 * compared as compact JSON text, not as parsed trees.
 */
#include <gtest/gtest.h>

#include "app/headless/Script.h"

namespace {

using headless::CommandKind;
using headless::ParseScript;

TEST(Script, ParsesEachCommandWithItsArguments) {
  const auto r = ParseScript(R"(# a comment line
wait 10
wait 2.5s   # trailing comment
wait 1rs
timescale 0.5
press Space
hold w
release LeftShift
mouse move 3 -4
mouse button 1 down
touch begin 2 10 20
touch cancel 2
call /Player#Wallet DebugAdd
set "/My Camp/Fire#Campfire" tint "#FF8000"
set /A#B list [1, 2, 3]
set /A#B mode Busy
expect /A#B offset [0, 1.5, 2] within 0.01
dump /Player
device memory 2048
click /Canvas/Shop/BuyButton
log
quit
)");
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& c = r.script.commands;
  ASSERT_EQ(c.size(), 21u);
  // The suffix of the wait picks the kind: none means frames, "s" seconds and "rs" real seconds.
  // The number is stored without its suffix.
  EXPECT_EQ(c[0].kind, CommandKind::WaitFrames);
  EXPECT_EQ(c[0].number, 10);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, CommandKind::WaitSeconds);
  EXPECT_EQ(c[1].number, 2.5);
  EXPECT_EQ(c[2].kind, CommandKind::WaitRealSeconds);
  EXPECT_EQ(c[3].number, 0.5);
  EXPECT_EQ(c[4].key, engine::KeyCode::Space);
  EXPECT_EQ(c[5].key, engine::KeyCode::W);
  EXPECT_EQ(c[6].kind, CommandKind::Release);
  EXPECT_EQ(c[7].vec, engine::Vec2(3, -4));
  EXPECT_EQ(c[8].index, 1);
  EXPECT_TRUE(c[8].down);
  EXPECT_EQ(c[9].kind, CommandKind::TouchBegin);
  EXPECT_EQ(c[9].vec, engine::Vec2(10, 20));
  EXPECT_EQ(c[10].kind, CommandKind::TouchCancel);
  EXPECT_EQ(c[11].target, "/Player#Wallet");  // '#' inside a word is no comment
  EXPECT_EQ(c[11].name, "DebugAdd");
  // The quotes around a path only protect its space and are dropped from the target, whereas a
  // string value keeps its quotes because it is stored as JSON.
  EXPECT_EQ(c[12].target, "/My Camp/Fire#Campfire");
  EXPECT_EQ(c[12].value, "\"#FF8000\"");  // nor inside quotes
  // The value is rewritten as compact JSON, so spaces after commas vanish. An unquoted array may
  // contain spaces and still count as one argument.
  EXPECT_EQ(c[13].value, "[1,2,3]");
  EXPECT_EQ(c[14].value, "\"Busy\"");  // a bare word is a string
  EXPECT_EQ(c[15].kind, CommandKind::Expect);
  // "within 0.01" is split off as the tolerance and must not end up in the value.
  EXPECT_EQ(c[15].value, "[0,1.5,2]");
  EXPECT_EQ(c[15].tolerance, 0.01);
  EXPECT_EQ(c[17].number, 2048);
  EXPECT_EQ(c[18].target, "/Canvas/Shop/BuyButton");
  EXPECT_EQ(c[20].kind, CommandKind::Quit);
}

TEST(Script, CallArgumentsWaitUntilAndChildren) {
  const auto r = ParseScript(R"(call /Family#FamilyRuntimeManager SetTotalPups 12 64
call /Mama#MamaRuntimeController BeginKill /Player
call /A#B Name "two words" true -0.5 "/My Camp"
wait until /Mama#MamaRuntimeController state Sleeping timeout 20
wait until /A#B offset [0, 1] 
children "/My Camp"
dump sounds
)");
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& c = r.script.commands;
  ASSERT_EQ(c.size(), 7u);
  EXPECT_EQ(c[0].kind, CommandKind::Call);
  EXPECT_EQ(c[0].name, "SetTotalPups");
  // Arguments stay separate JSON texts: the numbers 12 and 64 are kept as typed, without quotes.
  EXPECT_EQ(c[0].args, (std::vector<std::string>{"12", "64"}));
  EXPECT_EQ(c[1].args, (std::vector<std::string>{"\"/Player\""}));
  // A word that is valid JSON by itself, such as true or -0.5, keeps its type; other bare words,
  // like the path above, become quoted strings.
  EXPECT_EQ(c[2].args, (std::vector<std::string>{"\"two words\"", "true", "-0.5", "\"/My Camp\""}));
  EXPECT_EQ(c[3].kind, CommandKind::WaitUntil);
  EXPECT_EQ(c[3].target, "/Mama#MamaRuntimeController");
  EXPECT_EQ(c[3].name, "state");
  EXPECT_EQ(c[3].value, "\"Sleeping\"");
  // For "wait until" the number field carries the timeout in seconds, not a count of frames.
  EXPECT_EQ(c[3].number, 20);
  EXPECT_EQ(c[4].value, "[0,1]");
  EXPECT_EQ(c[4].number, 60);  // the default timeout
  EXPECT_EQ(c[5].kind, CommandKind::Children);
  EXPECT_EQ(c[5].target, "/My Camp");
  EXPECT_EQ(c[6].kind, CommandKind::DumpSounds);
}

TEST(Script, AimAndWalkTakeAPathOrTheNearestObjectWithAComponent) {
  // One row per script line. An empty path or an empty component tells which of the two target
  // forms the line uses, and an empty field means that no filter was given.
  struct Case {
    const char* line;
    CommandKind kind;
    const char* path;
    const char* component;
    const char* field;
    const char* value;
    double timeout;
    double within;  // walk to only
  };
  // Rows without options pin the defaults: a timeout of 2 for aiming and 30 for walking, and 1.5
  // for "within". The two options are accepted in either order. The final 0 in the aim rows is
  // only a filler that is not compared.
  const Case cases[] = {
      {"aim at /World/Trees/Tree_14", CommandKind::AimAt, "/World/Trees/Tree_14", "", "", "", 2, 0},
      {"aim at \"/My Camp/Fire\" timeout 0.5", CommandKind::AimAt, "/My Camp/Fire", "", "", "",
       0.5, 0},
      {"aim at nearest WoodPickupPiece", CommandKind::AimAt, "", "WoodPickupPiece", "", "", 2, 0},
      {"aim at nearest PupRuntimeActor Fed false timeout 3", CommandKind::AimAt, "",
       "PupRuntimeActor", "Fed", "false", 3, 0},
      {"walk to /Chickens/Chicken_01", CommandKind::WalkTo, "/Chickens/Chicken_01", "", "", "", 30,
       1.5},
      {"walk to /A within 2.6", CommandKind::WalkTo, "/A", "", "", "", 30, 2.6},
      {"walk to /A timeout 8 within 1", CommandKind::WalkTo, "/A", "", "", "", 8, 1},
      {"walk to nearest PupRuntimeActor state Sleep within 3 timeout 9", CommandKind::WalkTo, "",
       "PupRuntimeActor", "state", "\"Sleep\"", 9, 3},
      {"walk to nearest Item count 2", CommandKind::WalkTo, "", "Item", "count", "2", 30, 1.5},
  };
  for (const Case& k : cases) {
    const auto r = ParseScript(k.line);
    ASSERT_TRUE(r.ok()) << k.line << ": " << r.error;
    const headless::ScriptCommand& c = r.script.commands.at(0);
    EXPECT_EQ(c.kind, k.kind) << k.line;
    EXPECT_EQ(c.selector.path, k.path) << k.line;
    EXPECT_EQ(c.selector.component, k.component) << k.line;
    EXPECT_EQ(c.selector.field, k.field) << k.line;
    // The filter value follows the JSON rule of "set": false and 2 stay as they are, while the
    // bare word Sleep becomes a quoted string.
    EXPECT_EQ(c.selector.value, k.value) << k.line;
    EXPECT_EQ(c.number, k.timeout) << k.line;
    if (k.kind == CommandKind::WalkTo) {
      EXPECT_EQ(c.tolerance, k.within) << k.line;
    }
  }
}

TEST(Script, BadLinesFailWithTheirLineNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
      {"wait\n", "line 1: 'wait' takes 1 argument"},
      {"wait 1.5\n", "line 1: a wait in frames needs a whole number"},
      {"wait -2s\n", "line 1: wait needs"},
      {"\n\ntimescale -1\n", "line 3: timescale must be between 0 and 100"},
      {"timescale 1e40\n", "line 1: timescale must be between 0 and 100"},
      {"wait 1e30\n", "line 1: a wait of more than a billion frames"},
      {"press Hyper\n", "line 1: unknown key 'Hyper'"},
      {"press None\n", "line 1: unknown key 'None'"},
      {"mouse button 4 down\n", "line 1: mouse buttons are 0, 1 and 2"},
      {"mouse button 0 sideways\n", "line 1: mouse button state"},
      {"set /A#B field\n", "line 1: 'set' takes a path, a field and a value"},
      {"set /A#B field [1, 2\n", "line 1: '[1, 2' is not a JSON value"},
      {"expect /A#B f 1 within lots\n", "line 1: 'lots' is not a number"},
      {"dump \"/Unclosed\n", "line 1: unclosed quote"},
      {"call /A#B\n", "line 1: 'call' takes a path, an operation and its arguments"},
      {"call /A#B Op [1,\n", "line 1: '[1,' is not a JSON value"},
      {"wait until /A#B f\n", "line 1: 'wait until' takes a path, a field and a value"},
      {"wait until /A#B f 1 timeout 0\n", "line 1: a timeout needs seconds above 0"},
      {"children\n", "line 1: 'children' takes 1 argument"},
      {"device sideways\n", "line 1: device takes"},
      {"quit now\n", "line 1: 'quit' takes 0 arguments"},
      {"aim /A\n", "line 1: 'aim at' takes a target [timeout S]"},
      {"aim at\n", "line 1: 'aim at' takes a target"},
      {"aim at /A within 2\n", "line 1: 'aim at' takes a target"},
      {"aim at Tree_14\n", "line 1: a target is an object path"},
      {"aim at /A#TreeCuttable\n", "line 1: a target is an object path"},
      {"aim at /A timeout 0\n", "line 1: 'timeout' needs a number above 0"},
      {"aim at /A timeout soon\n", "line 1: 'soon' is not a number"},
      {"aim at nearest\n", "line 1: 'nearest' takes a component"},
      {"aim at nearest Pup Fed\n", "line 1: 'nearest' takes a component"},
      {"aim at nearest Pup Fed [1,\n", "line 1: '[1,' is not a JSON value"},
      {"walk /A\n", "line 1: 'walk to' takes a target [within M] [timeout S]"},
      {"walk to /A within -1\n", "line 1: 'within' needs a number above 0"},
      {"walk to /A within 1 within 2\n", "line 1: 'walk to' takes a target"},
      {"walk to /A /B\n", "line 1: 'walk to' takes a target"},
  };
  for (const auto& [text, message] : cases) {
    const auto r = ParseScript(text);
    // rfind with position 0 matches only at the very start, so each expected text is a prefix and
    // the message may go on after it. A line that wrongly parses with an empty error gives npos
    // and fails here.
    EXPECT_EQ(r.error.rfind(message, 0), 0u) << text << " -> " << r.error;
  }
}

// Writing a tree recurses once per level: 100,000 nested arrays overflowed the stack.
TEST(Script, ValuesNestedBeyondTheLimitAreRefused) {
  // The brackets balance, so the text is well-formed JSON and its depth alone is the reason to
  // refuse it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string command : {"set /A#B f ", "expect /A#B f "}) {
    const auto r = ParseScript(command + deep + "\n");
    EXPECT_EQ(r.error.rfind("line 1: a value is nested deeper than 256 levels", 0), 0u) << r.error;
  }
  // The limit is inclusive: 256 levels still parse, so the first refused depth is 257.
  EXPECT_TRUE(ParseScript("set /A#B f " + std::string(256, '[') + std::string(256, ']')).ok());
}

TEST(Script, EmptyAndCommentOnlyScriptsHaveNoCommands) {
  EXPECT_TRUE(ParseScript("").script.commands.empty());
  // Covers a line of spaces only and a comment indented by a tab: leading blanks must not turn
  // either into an unknown command.
  EXPECT_TRUE(ParseScript("# nothing\n   \n\t# more\n").script.commands.empty());
}

}  // namespace
