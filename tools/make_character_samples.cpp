// Sample characters for the "人物介绍" page, drawn here so that the page has something to show
// until the game's own files are put in their place:
//   make_character_samples <folder>       writes star_N_head.eil, star_N_name.eil and
//                                         star_N_photo.eil (N = 1..6), each only when absent
//   make_character_samples --tsv <file>   writes the skills of the same characters as the text
//                                         that data/characters.tsv holds
// Everything follows from the roster below, so the pictures and the skills always agree, and
// the same build writes the same bytes.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "picture_list.h"
#include "tool_files.h"

namespace {

// Fighting schools. A character's school picks its skills, its headgear and how its
// attributes lean.
enum School { kSword, kBlade, kSpear, kBow, kMage, kHealer, kShadow, kFist, kSchoolCount };

struct Character {
    const char* name;
    bool female;
    School school;
    bool elder;  // white hair, and a beard on the men
};

struct Grade {
    const char* text;  // as the page puts it in current_star_grade
    std::vector<Character> characters;
};

// Shorthand for the roster: man, woman.
constexpr bool M = false;
constexpr bool F = true;

// One entry per character in grid order; the counts are what each grade's grid shows.
const Grade kGrades[] = {
    {"一星",
     {{"牛二", M, kFist, false},
      {"阿福", M, kSword, false},
      {"小翠", F, kHealer, false},
      {"铁蛋", M, kSpear, false},
      {"王伯", M, kMage, true},
      {"孙七", M, kShadow, false},
      {"赵五娘", F, kBlade, false},
      {"刘樵夫", M, kBlade, false},
      {"陈货郎", M, kBow, false}}},
    {"二星",
     {{"韩青", M, kSword, false},   {"柳烟", F, kMage, false},   {"石磊", M, kFist, false},
      {"叶飞", M, kBow, false},     {"秦川", M, kSpear, false},  {"苏芷", F, kHealer, false},
      {"莫离", F, kShadow, false},  {"唐锋", M, kBlade, false},  {"杜若", F, kHealer, false},
      {"方远", M, kSpear, false},   {"江晚", F, kSword, false},  {"许诺", M, kBow, false},
      {"宁采", F, kMage, false},    {"沈舟", M, kSword, false},  {"白露", F, kBow, false},
      {"顾长风", M, kSword, false}, {"洛雪", F, kMage, false},   {"程铁", M, kFist, false},
      {"何欢", F, kShadow, false},  {"谢云", M, kMage, false},   {"萧瑟", M, kBlade, false},
      {"楚歌", F, kSword, false},   {"温玉", F, kHealer, false}, {"霍山", M, kSpear, false},
      {"贺兰", F, kBow, false},     {"裴枫", M, kShadow, false}, {"姜禾", F, kHealer, false}}},
    {"三星",
     {{"陆千山", M, kBlade, false},  {"燕南归", M, kSword, false},  {"凌霜", F, kSword, false},
      {"慕容秋", M, kMage, false},   {"上官燕", F, kShadow, false}, {"司马青", M, kSpear, false},
      {"欧阳烈", M, kBlade, false},  {"南宫月", F, kMage, false},   {"东方晓", M, kBow, false},
      {"独孤鸣", M, kSword, false},  {"公孙羽", F, kBow, false},    {"夏侯岚", F, kSpear, false},
      {"诸葛遥", M, kMage, false},   {"宇文骁", M, kSpear, false},  {"皇甫云", M, kHealer, false},
      {"端木清", F, kHealer, false}, {"尉迟峰", M, kFist, false},   {"长孙无影", M, kShadow, false},
      {"叶孤舟", M, kSword, false},  {"花未眠", F, kHealer, false}, {"萧寒", M, kShadow, false},
      {"雷震", M, kFist, false},     {"风无痕", M, kShadow, false}, {"云渺", F, kMage, false},
      {"岳听松", M, kSpear, false},  {"关山月", M, kBow, false},    {"楚天阔", M, kBlade, false},
      {"苏慕白", M, kSword, false},  {"林晚照", F, kBow, false},    {"秦霜华", F, kSword, false},
      {"唐七", M, kShadow, false},   {"墨九", M, kBlade, false},    {"柳如烟", F, kMage, false},
      {"白逸尘", M, kHealer, false}, {"冷月", F, kShadow, false},   {"夜无眠", M, kBow, false}}},
    {"四星", {{"龙啸天", M, kBlade, false},    {"虎千钧", M, kFist, false},
              {"鹰扬", M, kBow, false},        {"狼牙", M, kShadow, false},
              {"玄冥子", M, kMage, true},      {"青玄道人", M, kSword, false},
              {"紫鸢", F, kBow, false},        {"赤焰", M, kMage, false},
              {"碧落", F, kHealer, false},     {"金不换", M, kBlade, false},
              {"银狐", F, kShadow, false},     {"血刀客", M, kBlade, false},
              {"铁面判官", M, kSpear, false},  {"鬼手", M, kShadow, false},
              {"神算子", M, kMage, false},     {"醉侠", M, kSword, false},
              {"狂刀", M, kBlade, false},      {"剑痴", M, kSword, false},
              {"棋圣", M, kMage, true},        {"琴魔", F, kMage, false},
              {"药王", M, kHealer, true},      {"毒娘子", F, kShadow, false},
              {"千面郎君", M, kShadow, false}, {"无名僧", M, kFist, false},
              {"苦禅", M, kFist, true},        {"飞天狐", F, kBow, false},
              {"踏雪", F, kSpear, false},      {"追风", M, kBow, false},
              {"断水", F, kSword, false},      {"破军", M, kSpear, false},
              {"天枢", M, kMage, false},       {"摇光", F, kSword, false},
              {"开阳", M, kSpear, false},      {"玉衡", F, kHealer, false},
              {"天璇", F, kBow, false},        {"天玑", M, kFist, false}}},
    {"五星", {{"剑圣无尘", M, kSword, false},  {"刀皇霸天", M, kBlade, false},
              {"枪神破晓", M, kSpear, false},  {"弓神落日", M, kBow, false},
              {"拳宗铁山", M, kFist, false},   {"医仙素问", F, kHealer, false},
              {"毒圣寒蝉", F, kShadow, false}, {"琴仙绕梁", F, kMage, false},
              {"棋仙烂柯", M, kMage, true},    {"书圣墨痕", M, kSword, false},
              {"画圣丹青", F, kMage, false},   {"酒仙长醉", M, kSword, true},
              {"风神逐影", M, kShadow, false}, {"雷神怒涛", M, kFist, false},
              {"火神炎阳", M, kMage, false},   {"冰后凝雪", F, kMage, false},
              {"龙女青璃", F, kSword, false},  {"凤女朱颜", F, kBow, false},
              {"麒麟少主", M, kSpear, false},  {"白虎将军", M, kBlade, false},
              {"玄武真人", M, kHealer, true},  {"朱雀仙子", F, kBow, false},
              {"青龙使者", M, kSpear, false},  {"天机老人", M, kMage, true},
              {"地煞魔君", M, kBlade, false},  {"轮回尊者", M, kFist, false},
              {"逍遥散人", M, kSword, false}}},
    {"超五星", {{"太虚真君", M, kMage, false},   {"九幽冥帝", M, kShadow, false},
                {"天罡剑尊", M, kSword, false},  {"混元老祖", M, kFist, true},
                {"紫微星君", M, kMage, false},   {"昆仑剑仙", F, kSword, false},
                {"蓬莱仙尊", M, kHealer, true},  {"瑶光仙后", F, kHealer, false},
                {"不周战神", M, kSpear, false},  {"盘龙天尊", M, kBlade, false},
                {"烛阴魔尊", M, kShadow, false}, {"九天玄姬", F, kMage, false},
                {"东极青帝", M, kSpear, false},  {"西极白帝", M, kSword, false},
                {"南明炎君", M, kMage, false},   {"北冥真人", M, kFist, true},
                {"万剑宗主", M, kSword, false},  {"血海修罗", F, kBlade, false},
                {"斩仙剑主", F, kSword, false},  {"天道判官", M, kSpear, false},
                {"星河圣尊", F, kBow, false},    {"虚空行者", M, kShadow, false},
                {"岁月神尼", F, kHealer, true},  {"归墟龙王", M, kBlade, false},
                {"灵霄天将", M, kSpear, false},  {"阴阳法王", M, kMage, false},
                {"太初圣皇", M, kFist, false}}},
};

// ---------------------------------------------------------------------------------------------
// Skills. Texts carry {1} .. {8} for numbers that grow with the grade. Every text fits the
// 323-pixel description label in the default face, after the two spaces the page puts first.

struct SkillText {
    const char* name;
    const char* text;
};

using SkillPool = std::vector<SkillText>;

// Per school, six slots: basic attack, two active skills, two passives, the signature move.
const SkillPool kSkills[kSchoolCount][6] = {
    // Sword
    {{{"剑击", "挥剑攻击敌方单体，造成{1}%攻击力的伤害。"},
      {"流云剑", "以轻灵剑招攻击单体，造成{1}%攻击力的伤害。"}},
     {{"回风拂柳", "攻击单体造成{2}%伤害，{3}%几率使其破防。"},
      {"剑气纵横", "剑气横扫敌方一排，造成{2}%攻击力的伤害。"},
      {"三才剑阵", "随机攻击敌方3人，每次造成{4}%攻击力的伤害。"}},
     {{"清心诀", "自身暴击率提升{3}%，持续2回合。"},
      {"破甲剑", "攻击单体造成{2}%伤害，并降低其{5}%防御。"},
      {"剑影分光", "攻击敌方全体，造成{4}%攻击力的伤害。"}},
     {{"剑心通明", "被动：自身暴击率提升{3}%。"},
      {"人剑合一", "被动：攻击时{3}%几率追加一次普通攻击。"}},
     {{"御剑术", "被动：速度提升{5}%，闪避提升{5}%。"},
      {"剑意护体", "被动：受到暴击时伤害降低{6}%。"}},
     {{"九霄剑雨", "绝技：剑雨落向敌方全体，造成{7}%攻击力的伤害。"},
      {"一剑光寒", "绝技：一剑贯穿敌方一列，造成{7}%攻击力的伤害。"},
      {"剑荡八荒", "绝技：攻击敌方全体造成{7}%伤害，暴击率提升{3}%。"}}},
    // Blade
    {{{"劈砍", "挥刀劈砍敌方单体，造成{1}%攻击力的伤害。"},
      {"断石刀", "势大力沉的一刀，造成{1}%攻击力的伤害。"}},
     {{"狂风刀法", "攻击敌方一列，造成{2}%攻击力的伤害。"},
      {"力劈华山", "攻击单体造成{2}%伤害，{3}%几率眩晕1回合。"},
      {"旋风斩", "攻击敌方全体，造成{4}%攻击力的伤害。"}},
     {{"血战八方", "攻击敌方全体造成{4}%伤害，回复伤害{5}%的气血。"},
      {"怒斩", "自身气血越低伤害越高，最多造成{7}%攻击力的伤害。"},
      {"嗜血刀", "攻击单体造成{2}%伤害，吸取伤害{6}%的气血。"}},
     {{"刀意", "被动：攻击提升{5}%。"}, {"不屈", "被动：气血低于三成时防御提升{6}%。"}},
     {{"霸体", "被动：受到控制的几率降低{3}%。"},
      {"战意", "被动：每受一次攻击，攻击提升{5}%，最多3层。"}},
     {{"裂地斩", "绝技：攻击敌方前排，造成{7}%攻击力的伤害。"},
      {"血月狂刀", "绝技：攻击敌方全体造成{7}%伤害，{3}%几率眩晕。"},
      {"霸刀断岳", "绝技：攻击单体造成{7}%伤害，无视{6}%防御。"}}},
    // Spear
    {{{"突刺", "挺枪突刺敌方单体，造成{1}%攻击力的伤害。"},
      {"点枪", "快速点刺敌方单体，造成{1}%攻击力的伤害。"}},
     {{"横扫千军", "攻击敌方前排，造成{2}%攻击力的伤害。"},
      {"连环枪", "连续攻击单体2次，每次造成{4}%攻击力的伤害。"},
      {"破阵", "攻击敌方一列造成{2}%伤害，并降低其{5}%速度。"}},
     {{"回马枪", "受到攻击后{3}%几率反击，造成{1}%攻击力的伤害。"},
      {"铁骑冲锋", "攻击敌方全体造成{4}%伤害，{3}%几率使其行动延后。"},
      {"长虹贯日", "贯穿敌方一列造成{2}%伤害，无视{5}%防御。"}},
     {{"枪势", "被动：攻击提升{5}%，命中提升{5}%。"}, {"统御", "被动：我方全体防御提升{5}%。"}},
     {{"龙胆", "被动：气血低于一半时暴击率提升{3}%。"}, {"铁壁", "被动：防御提升{6}%。"}},
     {{"苍龙出海", "绝技：贯穿敌方一列，造成{7}%攻击力的伤害。"},
      {"百鸟朝凤", "绝技：枪影笼罩敌方全体，造成{7}%攻击力的伤害。"},
      {"破军一击", "绝技：攻击单体造成{7}%伤害，无视{6}%防御。"}}},
    // Bow
    {{{"射击", "拉弓射击敌方单体，造成{1}%攻击力的伤害。"},
      {"速射", "快速射出一箭，造成{1}%攻击力的伤害。"}},
     {{"连珠箭", "连射3箭，每箭造成{4}%攻击力的伤害。"},
      {"穿云箭", "攻击敌方后排，造成{2}%攻击力的伤害。"},
      {"火矢", "造成{2}%攻击力的伤害，并使目标灼烧2回合。"}},
     {{"箭雨", "攻击敌方全体，造成{4}%攻击力的伤害。"},
      {"鹰眼", "自身命中提升{3}%，暴击提升{5}%，持续2回合。"},
      {"破甲箭", "造成{2}%攻击力的伤害，降低目标{6}%防御。"}},
     {{"百步穿杨", "被动：命中提升{3}%。"}, {"疾风", "被动：速度提升{5}%。"}},
     {{"神射", "被动：对后排目标的伤害提升{6}%。"},
      {"猎手本能", "被动：攻击残血目标时暴击率提升{3}%。"}},
     {{"落日神箭", "绝技：射出神箭，对单体造成{7}%攻击力的伤害。"},
      {"流星逐月", "绝技：攻击敌方后排，造成{7}%攻击力的伤害。"},
      {"万箭穿心", "绝技：箭雨覆盖敌方全体，造成{7}%攻击力的伤害。"}}},
    // Mage
    {{{"法术", "以法术攻击敌方单体，造成{1}%法术攻击的伤害。"},
      {"掌心雷", "召唤雷电攻击单体，造成{1}%法术攻击的伤害。"}},
     {{"烈焰焚天", "攻击敌方全体造成{4}%法术伤害，{3}%几率灼烧。"},
      {"寒冰诀", "攻击敌方一排造成{2}%法术伤害，{3}%几率冰冻。"},
      {"五雷轰顶", "随机落雷5次，每次造成{4}%法术攻击的伤害。"}},
     {{"定身咒", "{3}%几率使敌方单体无法行动1回合。"},
      {"护体真气", "为我方全体添加护盾，吸收{8}%法术攻击的伤害。"},
      {"乾坤挪移", "{3}%几率将受到的伤害转移给攻击者。"}},
     {{"法力精深", "被动：法术攻击提升{5}%。"}, {"灵台清明", "被动：受到控制的几率降低{3}%。"}},
     {{"元神护体", "被动：法术防御提升{6}%。"}, {"法术连击", "被动：施法时{3}%几率再施放一次。"}},
     {{"天雷灭世", "绝技：天雷轰击敌方全体，造成{7}%法术攻击的伤害。"},
      {"焚天煮海", "绝技：攻击敌方全体造成{7}%法术伤害，并灼烧。"},
      {"冰封万里", "绝技：攻击全体造成{7}%法术伤害，{3}%几率冰冻。"}}},
    // Healer
    {{{"点穴", "点中敌方单体穴道，造成{1}%法术攻击的伤害。"},
      {"银针", "射出银针攻击单体，造成{1}%法术攻击的伤害。"}},
     {{"妙手回春", "回复我方单体{8}%法术攻击的气血。"},
      {"春风化雨", "回复我方全体{4}%法术攻击的气血。"},
      {"起死回生", "复活我方一名阵亡角色，并回复其{6}%气血。"}},
     {{"清心咒", "解除我方全体的负面状态，并回复{5}%气血。"},
      {"金针渡穴", "我方单体每回合回复{5}%气血，持续3回合。"},
      {"百草护心", "我方全体防御提升{6}%，持续2回合。"}},
     {{"悬壶济世", "被动：治疗效果提升{6}%。"}, {"医者仁心", "被动：我方全体每回合回复{5}%气血。"}},
     {{"百毒不侵", "被动：免疫中毒，持续伤害降低{6}%。"}, {"养气", "被动：气血上限提升{5}%。"}},
     {{"九转还魂", "绝技：回复我方全体{7}%法术攻击的气血。"},
      {"杏林春暖", "绝技：回复我方全体{7}%法术攻击的气血并解除异常。"},
      {"回天再造", "绝技：复活我方全部阵亡角色，回复其{6}%气血。"}}},
    // Shadow
    {{{"暗器", "发出暗器攻击敌方单体，造成{1}%攻击力的伤害。"},
      {"毒镖", "发出毒镖造成{1}%攻击力的伤害，并使其中毒。"}},
     {{"影袭", "攻击敌方气血最低者，造成{2}%攻击力的伤害。"},
      {"毒雾", "攻击敌方全体造成{4}%伤害，{3}%几率中毒2回合。"},
      {"割喉", "攻击敌方单体，造成{2}%攻击力的伤害，必定暴击。"}},
     {{"隐身", "自身隐身1回合，期间无法被选为目标。"},
      {"断魂针", "攻击后排单体造成{2}%伤害，{3}%几率封印技能。"},
      {"七步断肠", "使单体中毒，每回合损失{5}%气血，持续3回合。"}},
     {{"身轻如燕", "被动：闪避提升{3}%。"}, {"见血封喉", "被动：攻击中毒目标时伤害提升{6}%。"}},
     {{"致命一击", "被动：暴击伤害提升{6}%。"}, {"鬼魅身法", "被动：速度提升{5}%。"}},
     {{"夺命连环", "绝技：连击单体3次，每次造成{2}%攻击力的伤害。"},
      {"无影追魂", "绝技：攻击敌方后排，造成{7}%攻击力的伤害。"},
      {"月下无踪", "绝技：攻击敌方全体造成{7}%伤害，自身隐身1回合。"}}},
    // Fist
    {{{"铁拳", "挥拳攻击敌方单体，造成{1}%攻击力的伤害。"},
      {"掌击", "以掌力攻击敌方单体，造成{1}%攻击力的伤害。"}},
     {{"降魔掌", "攻击敌方一排，造成{2}%攻击力的伤害。"},
      {"金刚拳", "攻击单体造成{2}%伤害，{3}%几率眩晕1回合。"},
      {"罗汉伏虎", "攻击敌方前排，造成{2}%攻击力的伤害。"}},
     {{"金钟罩", "自身护盾吸收{8}%防御的伤害，持续2回合。"},
      {"狮子吼", "攻击敌方全体造成{4}%伤害，{3}%几率使其混乱。"},
      {"嘲讽", "吸引敌方全体攻击自身，防御提升{6}%，持续2回合。"}},
     {{"铜皮铁骨", "被动：防御提升{6}%。"}, {"内力深厚", "被动：气血上限提升{5}%。"}},
     {{"以柔克刚", "被动：受到的物理伤害降低{5}%。"}, {"反震", "被动：受到攻击时反弹{5}%的伤害。"}},
     {{"伏魔神拳", "绝技：攻击敌方前排，造成{7}%攻击力的伤害。"},
      {"开碑裂石", "绝技：攻击单体造成{7}%伤害，自身防御提升{6}%。"},
      {"八荒掌", "绝技：掌力震荡敌方全体，造成{7}%攻击力的伤害。"}}},
};

// Life, attack, defence and speed of each school against the grade's base, in percent.
const int kLeaning[kSchoolCount][4] = {
    {100, 110, 90, 110},  // sword
    {110, 120, 90, 95},   // blade
    {115, 100, 110, 95},  // spear
    {85, 115, 80, 115},   // bow
    {85, 120, 80, 100},   // mage
    {95, 80, 90, 105},    // healer
    {80, 115, 75, 125},   // shadow
    {130, 90, 130, 85},   // fist
};

// A small fixed scramble of the character's place, for the variations that should look
// unplanned but come out the same on every run.
unsigned spread(unsigned grade, unsigned index, unsigned salt) {
    unsigned x = grade * 7919u + index * 104729u + salt * 15485863u + 12345u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return x;
}

std::string fill_numbers(std::string text, int grade, int index) {
    const int nudge = int(spread(unsigned(grade), unsigned(index), 1) % 3) * 5;
    const int numbers[9] = {
        0,
        100 + 10 * grade + nudge,      // {1} basic attack
        150 + 30 * grade + nudge,      // {2} single-target skill
        10 + 4 * grade,                // {3} chance or rate
        60 + 15 * grade + nudge,       // {4} skill on several targets
        5 + 2 * grade,                 // {5} small bonus
        8 + 3 * grade,                 // {6} larger bonus or reduction
        120 + 40 * grade + nudge * 2,  // {7} signature move
        80 + 20 * grade + nudge,       // {8} healing or shield
    };
    for (int k = 1; k <= 8; ++k) {
        const std::string key = "{" + std::to_string(k) + "}";
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
            text.replace(at, key.size(), std::to_string(numbers[k]));
    }
    return text;
}

// The four attribute values of a character, in the order life, attack, defence, speed.
std::vector<int> attributes(int grade, int index, School school) {
    const double base[4] = {1200 * std::pow(1.5, grade - 1), 180 * std::pow(1.45, grade - 1),
                            100 * std::pow(1.45, grade - 1), 80.0 + 8 * (grade - 1)};
    std::vector<int> values;
    for (int k = 0; k < 4; ++k) {
        // Within five percent either way of the school's leaning.
        const int wobble = int(spread(unsigned(grade), unsigned(index), unsigned(10 + k)) % 11) - 5;
        const double value = base[k] * (kLeaning[school][k] + wobble) / 100.0;
        values.push_back(k == 0 ? int(std::lround(value / 10) * 10) : int(std::lround(value)));
    }
    return values;
}

// The skill record file as text: UTF-8, tab-separated, field names on the first line.
std::string skills_tsv() {
    std::string out = "星别\t对应图像\t技能编号\t技能名称\t技能介绍\t角色属性\n";
    for (int g = 0; g < 6; ++g) {
        const Grade& grade = kGrades[g];
        // Characters of one school take different turns through its skill pools.
        int in_school[kSchoolCount] = {};
        for (size_t i = 0; i < grade.characters.size(); ++i) {
            const Character& c = grade.characters[i];
            const int turn = in_school[c.school]++;
            const std::vector<int> values = attributes(g + 1, int(i), c.school);
            for (int slot = 0; slot < 6; ++slot) {
                const SkillPool& pool = kSkills[c.school][slot];
                const SkillText& skill = pool[size_t(turn + slot * g) % pool.size()];
                out += grade.text;
                out += '\t' + std::to_string(i + 1) + '\t' + std::to_string(slot + 1) + '\t';
                out += skill.name;
                out += '\t' + fill_numbers(skill.text, g + 1, int(i)) + '\t';
                if (slot < 4) out += std::to_string(values[size_t(slot)]);
                out += '\n';
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Pictures. A character is drawn as a bust on a 100 x 100 board that is scaled to the picture.

struct Look {
    QColor skin, hair, robe, trim, ground;
};

const QColor kGradeColours[6] = {
    QColor(0x8a, 0x8a, 0x8a),  // one star: iron grey
    QColor(0x3c, 0x9a, 0x3c),  // green
    QColor(0x2f, 0x6f, 0xd0),  // blue
    QColor(0x8a, 0x3c, 0xc8),  // purple
    QColor(0xe8, 0x9a, 0x18),  // gold
    QColor(0xc8, 0x1e, 0x1e),  // super five stars: red with a gold edge
};

Look look_of(int grade, int index, const Character& c) {
    const unsigned r = spread(unsigned(grade), unsigned(index), 2);
    const QColor skins[] = {QColor(0xf6, 0xd5, 0xb8), QColor(0xea, 0xc0, 0x98),
                            QColor(0xd8, 0xa8, 0x80)};
    const QColor hairs[] = {QColor(0x1a, 0x14, 0x10), QColor(0x3a, 0x24, 0x16),
                            QColor(0x22, 0x22, 0x30), QColor(0x5a, 0x30, 0x1a)};
    // Robes walk the colour wheel by the golden angle, so neighbours in the grid differ.
    const int hue = int(std::lround(std::fmod((grade * 40 + index) * 137.508, 360.0)));
    Look look;
    look.skin = skins[r % 3];
    look.hair = c.elder ? QColor(0xe8, 0xe8, 0xec) : hairs[(r >> 4) % 4];
    look.robe = QColor::fromHsv(hue, 170, 190);
    look.trim = QColor::fromHsv((hue + 150) % 360, 120, 245);
    look.ground = QColor::fromHsv((hue + 200) % 360, 40, 250);
    return look;
}

QPainterPath star_path(QPointF centre, double outer) {
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        const double radius = k % 2 ? outer * 0.45 : outer;
        const double angle = -M_PI / 2 + k * M_PI / 5;
        const QPointF p(centre.x() + radius * std::cos(angle),
                        centre.y() + radius * std::sin(angle));
        if (k == 0) {
            star.moveTo(p);
        } else {
            star.lineTo(p);
        }
    }
    star.closeSubpath();
    return star;
}

// Hair and headgear behind the head (long hair, hoods).
void draw_back(QPainter& p, const Character& c, const Look& look) {
    p.setPen(Qt::NoPen);
    if (c.school == kShadow) {
        p.setBrush(look.robe.darker(180));
        p.drawRoundedRect(QRectF(28, 18, 44, 54), 20, 20);
    } else if (c.female) {
        p.setBrush(look.hair);
        p.drawRoundedRect(QRectF(29, 26, 42, 52), 16, 16);
    }
}

// Hair, headgear and beard over the head.
void draw_front(QPainter& p, const Character& c, const Look& look, int index) {
    p.setPen(Qt::NoPen);
    const bool bald = c.school == kFist && !c.female;
    if (c.school == kShadow) {
        // Hood over the brow and a mask over the mouth: only the eyes show.
        p.setBrush(look.robe.darker(180));
        QPainterPath hood;
        hood.moveTo(31, 44);
        hood.cubicTo(30, 16, 70, 16, 69, 44);
        hood.lineTo(66, 40);
        hood.cubicTo(62, 30, 38, 30, 34, 40);
        hood.closeSubpath();
        p.drawPath(hood);
        p.setBrush(QColor(0x30, 0x30, 0x38));
        p.drawRoundedRect(QRectF(34, 50, 32, 14), 6, 6);
        return;
    }
    if (!bald) {
        p.setBrush(look.hair);
        QPainterPath cap;
        cap.moveTo(32, 46);
        cap.cubicTo(30, 20, 70, 20, 68, 46);
        cap.cubicTo(64, 36, 56, 32, 50, 34 + (index % 3));
        cap.cubicTo(44, 32, 36, 36, 32, 46);
        p.drawPath(cap);
    }
    switch (c.school) {
        case kSword:
            p.setBrush(look.hair);
            p.drawEllipse(QPointF(50, 20), 6, 5);
            p.setPen(QPen(look.trim.darker(130), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(40, 19), QPointF(60, 21));
            break;
        case kBlade:
            p.setBrush(QColor(0xc0, 0x20, 0x20));
            p.drawRect(QRectF(32, 31, 36, 5));
            p.drawPolygon(
                QPolygonF({QPointF(67, 32), QPointF(77, 38), QPointF(74, 41), QPointF(66, 36)}));
            break;
        case kSpear: {
            QLinearGradient metal(0, 16, 0, 40);
            metal.setColorAt(0, QColor(0xe4, 0xe8, 0xee));
            metal.setColorAt(1, QColor(0x7c, 0x86, 0x96));
            p.setBrush(metal);
            QPainterPath helmet;
            helmet.moveTo(31, 40);
            helmet.cubicTo(30, 14, 70, 14, 69, 40);
            helmet.lineTo(31, 40);
            p.drawPath(helmet);
            p.setBrush(QColor(0xd0, 0x18, 0x18));
            p.drawEllipse(QPointF(50, 14), 4, 6);
            break;
        }
        case kBow:
            p.setBrush(look.trim.darker(150));
            p.drawRect(QRectF(32, 32, 36, 4));
            p.setBrush(QColor(0xf4, 0xf0, 0xe0));
            p.drawEllipse(QRectF(63, 14, 6, 20));
            break;
        case kMage:
            if (c.female) {
                p.setBrush(QColor(0xf0, 0xc8, 0x40));
                p.drawPolygon(QPolygonF({QPointF(40, 27), QPointF(44, 20), QPointF(50, 25),
                                         QPointF(56, 20), QPointF(60, 27)}));
            } else {
                p.setBrush(QColor(0x30, 0x30, 0x40));
                p.drawRect(QRectF(43, 14, 14, 12));
                p.setBrush(look.trim);
                p.drawRect(QRectF(43, 22, 14, 3));
            }
            break;
        case kHealer:
            p.setBrush(QColor(0xf0, 0xf4, 0xf0));
            p.drawChord(QRectF(34, 17, 32, 26), 0, 180 * 16);
            p.setBrush(QColor(0x30, 0xa0, 0x60));
            p.drawRect(QRectF(48, 21, 4, 9));
            p.drawRect(QRectF(45.5, 23.5, 9, 4));
            break;
        case kFist:
            if (bald) {
                // Ordination marks on the shaven head.
                p.setBrush(QColor(0xa0, 0x60, 0x40));
                for (int k = 0; k < 6; ++k)
                    p.drawEllipse(QPointF(43 + (k % 3) * 7, 29 + (k / 3) * 4), 1.1, 1.1);
            } else {
                p.setBrush(look.hair);
                p.drawEllipse(QPointF(36, 24), 6, 6);
                p.drawEllipse(QPointF(64, 24), 6, 6);
            }
            break;
        default:
            break;
    }
    if (c.female && c.school != kSpear) {
        // A hair flower in the trim colour.
        p.setPen(Qt::NoPen);
        p.setBrush(look.trim);
        p.drawEllipse(QPointF(64, 33), 3.2, 3.2);
        p.setBrush(QColor(0xff, 0xf0, 0x80));
        p.drawEllipse(QPointF(64, 33), 1.2, 1.2);
    }
    if (c.elder && !c.female) {
        p.setPen(Qt::NoPen);
        p.setBrush(look.hair);
        QPainterPath beard;
        beard.moveTo(40, 56);
        beard.cubicTo(42, 74, 58, 74, 60, 56);
        beard.cubicTo(56, 62, 44, 62, 40, 56);
        p.drawPath(beard);
    }
}

// The character's bust on the 100 x 100 board.
void draw_bust(QPainter& p, const Character& c, const Look& look, int index) {
    draw_back(p, c, look);
    // Shoulders and robe, with a crossed collar of the trim colour.
    p.setPen(QPen(look.robe.darker(160), 1.2));
    p.setBrush(look.robe);
    QPainterPath robe;
    robe.moveTo(8, 101);
    robe.cubicTo(10, 80, 24, 72, 38, 70);
    robe.lineTo(62, 70);
    robe.cubicTo(76, 72, 90, 80, 92, 101);
    robe.closeSubpath();
    p.drawPath(robe);
    p.setPen(Qt::NoPen);
    p.setBrush(look.trim);
    p.drawPolygon(QPolygonF({QPointF(40, 70), QPointF(50, 88), QPointF(60, 70), QPointF(56, 70),
                             QPointF(50, 81), QPointF(44, 70)}));
    // Neck and head.
    p.setBrush(look.skin.darker(112));
    p.drawRect(QRectF(44, 58, 12, 14));
    p.setPen(QPen(look.skin.darker(150), 1));
    p.setBrush(look.skin);
    if (c.female) {
        p.drawEllipse(QPointF(50, 45), 16, 19);
    } else {
        p.drawEllipse(QPointF(50, 45), 17, 20);
    }
    // Face: brows, eyes, mouth; rosy cheeks on the women.
    p.setPen(Qt::NoPen);
    if (c.female) {
        p.setBrush(QColor(0xf0, 0x90, 0x90, 110));
        p.drawEllipse(QPointF(41, 53), 3.4, 2.2);
        p.drawEllipse(QPointF(59, 53), 3.4, 2.2);
    }
    p.setBrush(QColor(0x20, 0x18, 0x18));
    p.drawEllipse(QPointF(43, 47), 2.2, c.female ? 2.6 : 2.0);
    p.drawEllipse(QPointF(57, 47), 2.2, c.female ? 2.6 : 2.0);
    p.setPen(QPen(c.elder ? look.hair.darker(130) : look.hair.lighter(110), 1.6, Qt::SolidLine,
                  Qt::RoundCap));
    const double slant = (c.school == kBlade || c.school == kFist) ? 1.8 : 0.4;
    p.drawLine(QPointF(38.5, 42 - slant), QPointF(46.5, 42 + slant * 0.5));
    p.drawLine(QPointF(61.5, 42 - slant), QPointF(53.5, 42 + slant * 0.5));
    p.setPen(QPen(c.female ? QColor(0xc0, 0x40, 0x50) : QColor(0x80, 0x40, 0x30), 1.4,
                  Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(45, 52, 10, 5), 200 * 16, 140 * 16);
    draw_front(p, c, look, index);
}

// A row of grade stars; the super five stars show five red stars rimmed with gold.
void draw_stars(QPainter& p, int grade, QPointF first, double size, double step) {
    const int count = grade > 5 ? 5 : grade;
    for (int k = 0; k < count; ++k) {
        const QPainterPath star = star_path(QPointF(first.x() + k * step, first.y()), size);
        p.setPen(QPen(grade > 5 ? QColor(0xff, 0xd8, 0x40) : QColor(0x60, 0x40, 0x00), 0.8));
        p.setBrush(grade > 5 ? QColor(0xe0, 0x10, 0x20) : QColor(0xff, 0xd0, 0x20));
        p.drawPath(star);
    }
}

// The grade's frame: a band of its colour; the super five stars get a gold edge inside it.
void draw_frame(QPainter& p, int grade, double side, double band) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGradeColours[grade - 1], band));
    p.drawRect(QRectF(band / 2, band / 2, side - band, side - band));
    if (grade >= 5) {
        p.setPen(QPen(QColor(0xff, 0xe0, 0x70), 1));
        p.drawRect(QRectF(band + 0.5, band + 0.5, side - 2 * band - 1, side - 2 * band - 1));
    }
}

const int kHeadSize = 72;
const int kNameWidth = 72;
const int kNameHeight = 30;
const int kPhotoSize = 180;

QImage draw_head(int grade, int index, const Character& c) {
    const Look look = look_of(grade, index, c);
    QImage image(kHeadSize, kHeadSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient ground(QPointF(36, 30), 50);
    ground.setColorAt(0, look.ground);
    ground.setColorAt(1, look.ground.darker(125));
    p.fillRect(image.rect(), ground);
    p.save();
    p.scale(kHeadSize / 100.0, kHeadSize / 100.0);
    draw_bust(p, c, look, index);
    p.restore();
    draw_stars(p, grade, QPointF(9, 63), 4, 8.5);
    draw_frame(p, grade, kHeadSize, 3);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QFont name_font(int pixel_size) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixel_size);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The name in dark letters on white; the white is then made see-through, so the grid's
// colour shows around the letters.
QImage draw_name(int grade, const Character& c) {
    QImage image(kNameWidth, kNameHeight, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QString name = QString::fromUtf8(c.name);
    int size = 16;
    while (size > 9 && QFontMetricsF(name_font(size)).horizontalAdvance(name) > kNameWidth - 4)
        --size;
    p.setFont(name_font(size));
    // Dark, with a hint of the grade colour from four stars up.
    p.setPen(grade >= 4 ? kGradeColours[grade - 1].darker(300) : QColor(0x20, 0x20, 0x20));
    p.drawText(QRectF(0, 0, kNameWidth, kNameHeight), Qt::AlignCenter, name);
    p.end();
    make_white_transparent(image);
    return image;
}

// The large photo: the same bust before a landscape of the school's colours, with the stars
// at the top and the name on a band at the bottom.
QImage draw_photo(int grade, int index, const Character& c) {
    const Look look = look_of(grade, index, c);
    QImage image(kPhotoSize, kPhotoSize, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kPhotoSize);
    sky.setColorAt(0, look.ground.darker(105));
    sky.setColorAt(1, look.ground.darker(140));
    p.fillRect(image.rect(), sky);
    // Sun or moon, and two ranges of hills.
    const unsigned r = spread(unsigned(grade), unsigned(index), 3);
    p.setPen(Qt::NoPen);
    p.setBrush(r % 2 ? QColor(0xff, 0xf4, 0xc0) : QColor(0xff, 0xb0, 0x60));
    // Left or right of the head, never behind it.
    p.drawEllipse(QPointF((r >> 5) % 2 ? 32 + r % 20 : 128 + r % 20, 40), 14, 14);
    for (int range = 0; range < 2; ++range) {
        QPainterPath hills;
        hills.moveTo(0, kPhotoSize);
        const double base = 110 + range * 22;
        for (int x = 0; x <= kPhotoSize; x += 6)
            hills.lineTo(x,
                         base - 18 * std::fabs(std::sin((x + (r >> 3) % 90 + range * 50) / 31.0)));
        hills.lineTo(kPhotoSize, kPhotoSize);
        hills.closeSubpath();
        // In the ground's hue, so that the robe stands out against the hills.
        p.setBrush(QColor::fromHsv(look.ground.hsvHue(), range ? 110 : 70, range ? 150 : 205));
        p.drawPath(hills);
    }
    p.save();
    p.translate(20, 8);
    p.scale(1.4, 1.4);
    draw_bust(p, c, look, index);
    p.restore();
    draw_stars(p, grade, QPointF(18, 18), 8, 18);
    // Name band.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawRect(QRectF(6, 148, kPhotoSize - 12, 26));
    p.setFont(name_font(18));
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 148, kPhotoSize - 12, 26), Qt::AlignCenter, QString::fromUtf8(c.name));
    draw_frame(p, grade, kPhotoSize, 6);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString list_path(const QDir& dir, int grade, const char* kind) {
    return dir.filePath(QStringLiteral("star_%1_%2.eil").arg(grade).arg(QLatin1String(kind)));
}

// The three lists of a grade: the part of their file names and how each picture is drawn.
const struct ListKind {
    const char* part;
    QImage (*draw)(int grade, int index, const Character& c);
} kListKinds[] = {
    {"head", draw_head},
    {"name", [](int grade, int, const Character& c) { return draw_name(grade, c); }},
    {"photo", draw_photo},
};

bool write_picture_lists(const QDir& dir) {
    for (int g = 1; g <= 6; ++g) {
        const Grade& grade = kGrades[g - 1];
        for (const ListKind& kind : kListKinds) {
            const QString path = list_path(dir, g, kind.part);
            // A file already there may be the game's own: it is never replaced.
            if (QFile::exists(path)) continue;
            std::vector<QImage> pictures;
            for (size_t i = 0; i < grade.characters.size(); ++i)
                pictures.push_back(kind.draw(g, int(i), grade.characters[i]));
            const PictureList list = make_picture_list(pictures);
            if (list.isEmpty()) {
                std::fprintf(stderr, "no picture list for %s\n", qPrintable(path));
                return false;
            }
            if (!save_file(path, list)) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--tsv") {
        const std::string tsv = skills_tsv();
        return save_file(QString::fromLocal8Bit(argv[2]), QByteArray::fromStdString(tsv)) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: make_character_samples <folder>\n"
                     "       make_character_samples --tsv <file>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Most builds find every file in place: they need no drawing and start no GUI.
    bool all_present = true;
    for (int g = 1; g <= 6; ++g) {
        for (const ListKind& kind : kListKinds)
            all_present = all_present && QFile::exists(list_path(dir, g, kind.part));
    }
    if (all_present) return 0;
    // Drawing needs no screen; this way the build also runs where there is none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    return write_picture_lists(dir) ? 0 : 1;
}
