// What a program shows outside its buffers: the chart's objects, Comment,
// and the notices (Alert, PlaySound, SendNotification). Each is one line
// on standard output, "Kind: ...", so that a test reads them all alike:
//   Alert: TEXT
//   Notification: TEXT
//   Sound: FILE
//   Comment: TEXT                  (when the text changes)
//   Object: NAME STATE property=value ...
// An object's line gives its state once the handler that changed it
// returned (a chart draws its objects after the handler): STATE is
// created, changed, deleted or, at the end of the run, left.
#include <cstdio>

#include "terminal.h"

namespace mql {

namespace {

#if MQL_VERSION == 4
constexpr int kNoSuchWindow = 4206;
#else
constexpr int kNoSuchWindow = 4003;
#endif
constexpr int kObjectExists = 4200, kObjectMissing = 4202;

std::map<std::string, ChartObject>& Objects() { return TheMarket().objects; }

ChartObject* FindObject(const string& name) {
    auto it = Objects().find(name.str());
    if (it == Objects().end()) {
        SetLastError(kObjectMissing);
        return nullptr;
    }
    return &it->second;
}

ChartObject* Changing(const string& name) {
    ChartObject* o = FindObject(name);
    if (o) o->changed = true;
    return o;
}

const char* TypeName(int type) {
    switch (type) {
    case OBJ_VLINE: return "OBJ_VLINE";
    case OBJ_HLINE: return "OBJ_HLINE";
    case OBJ_TREND: return "OBJ_TREND";
    case OBJ_RECTANGLE: return "OBJ_RECTANGLE";
    case OBJ_ARROW: return "OBJ_ARROW";
    case OBJ_TEXT: return "OBJ_TEXT";
    case OBJ_LABEL: return "OBJ_LABEL";
    case OBJ_BUTTON: return "OBJ_BUTTON";
    case OBJ_EDIT: return "OBJ_EDIT";
    case OBJ_RECTANGLE_LABEL: return "OBJ_RECTANGLE_LABEL";
    default: return nullptr;
    }
}

const char* CornerName(long long corner) {
    static const char* const names[] = {"CORNER_LEFT_UPPER", "CORNER_LEFT_LOWER", "CORNER_RIGHT_LOWER",
                                        "CORNER_RIGHT_UPPER"};
    return corner >= 0 && corner < 4 ? names[corner] : nullptr;
}

std::string ColourText(long long value) {
    if (value < 0) return "clrNONE";
    char text[32];
    std::snprintf(text, sizeof text, "C'%lld,%lld,%lld'", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    return text;
}

std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        if (c == '\n') {
            q += "\\n";
            continue;
        }
        q += c;
    }
    return q + "\"";
}

// The integer properties by name, in the order a line gives them.
struct IntegerName {
    int property;
    const char* name;
};
constexpr IntegerName kIntegers[] = {
    {OBJPROP_CORNER, "corner"},       {OBJPROP_XDISTANCE, "xdistance"}, {OBJPROP_YDISTANCE, "ydistance"},
    {OBJPROP_ANCHOR, "anchor"},       {OBJPROP_COLOR, "color"},         {OBJPROP_FONTSIZE, "fontsize"},
    {OBJPROP_ARROWCODE, "arrowcode"}, {OBJPROP_WIDTH, "width"},         {OBJPROP_STYLE, "style"},
    {OBJPROP_XSIZE, "xsize"},         {OBJPROP_YSIZE, "ysize"},         {OBJPROP_BACK, "back"},
    {OBJPROP_HIDDEN, "hidden"},       {OBJPROP_SELECTABLE, "selectable"}, {OBJPROP_TIMEFRAMES, "timeframes"},
};

std::string Describe(const std::string& name, const ChartObject& o, const char* state) {
    std::string line = "Object: " + name + " " + state;
    const char* type = TypeName(o.type);
    line += std::string(" type=") + (type ? type : std::to_string(o.type).c_str());
    line += " window=" + std::to_string(o.window) + " by=" + o.owner;
    const bool anchored = o.type != OBJ_LABEL && o.type != OBJ_BUTTON && o.type != OBJ_EDIT &&
                          o.type != OBJ_RECTANGLE_LABEL;
    if (anchored && !o.times.empty()) {
        line += " time=" + TextOf(datetime(static_cast<long_t>(o.times[0])));
        line += " price=" + TextOf(o.prices.empty() ? 0.0 : o.prices[0]);
    }
    for (const IntegerName& p : kIntegers) {
        auto it = o.integers.find(p.property);
        if (it == o.integers.end()) continue;
        std::string value = std::to_string(it->second);
        if (p.property == OBJPROP_COLOR) value = ColourText(it->second);
        if (p.property == OBJPROP_CORNER && CornerName(it->second)) value = CornerName(it->second);
        line += std::string(" ") + p.name + "=" + value;
    }
    for (const auto& [property, value] : o.doubles) {
        line += std::string(" ") + (property == OBJPROP_ANGLE ? "angle" : property == OBJPROP_SCALE ? "scale" : "double")
                + "=" + TextOf(value);
    }
    for (const auto& [property, value] : o.strings) {
        const char* key = property == OBJPROP_TEXT ? "text" : property == OBJPROP_FONT ? "font"
                        : property == OBJPROP_TOOLTIP ? "tooltip" : "string";
        line += std::string(" ") + key + "=" + Quoted(value);
    }
    return line;
}

}  // namespace

// ---- notices ----
void EmitAlert(const std::string& text) { EmitPrint("Alert: " + text); }
void EmitComment(const std::string& text) {
    ProgramState& st = Current().mqlState_;
    if (text == st.comment) return;
    st.comment = text;
    EmitPrint("Comment: " + text);
}
bool PlaySound(const string& filename) {
    EmitPrint("Sound: " + filename.str());
    return true;
}
bool SendNotification(const string& text) {
    EmitPrint("Notification: " + text.str());
    return true;
}

void ReportObjects(bool left) {
    Market& market = TheMarket();
    for (const std::string& name : market.deletedObjects) EmitPrint("Object: " + name + " deleted");
    market.deletedObjects.clear();
    for (auto& [name, o] : market.objects) {
        if (!left && !o.changed) continue;
        EmitPrint(Describe(name, o, left ? "left" : o.reported ? "changed" : "created"));
        o.reported = true;
        o.changed = false;
    }
}

// ---- objects ----
bool ObjectCreate(long_t, const string& name, ENUM_OBJECT type, int sub_window, datetime time1, double price1,
                  datetime time2, double price2, datetime time3, double price3) {
    if (sub_window < 0 || sub_window >= WindowsTotal()) {
        SetLastError(kNoSuchWindow);
        return false;
    }
    auto it = Objects().find(name.str());
    if (it != Objects().end()) {
#if MQL_VERSION == 4
        SetLastError(kObjectExists);
        return false;
#else
        it->second.times = {time1, time2, time3};  // MQL5 moves the existing object
        it->second.prices = {price1, price2, price3};
        it->second.changed = true;
        return true;
#endif
    }
    ChartObject o;
    o.owner = Current().mqlState_.info.name;
    o.type = type;
    o.window = sub_window;
    o.times = {time1, time2, time3};
    o.prices = {price1, price2, price3};
    Objects()[name.str()] = o;
    return true;
}
#if MQL_VERSION == 4
bool ObjectCreate(const string& name, ENUM_OBJECT type, int sub_window, datetime time1, double price1,
                  datetime time2, double price2, datetime time3, double price3) {
    return ObjectCreate(0, name, type, sub_window, time1, price1, time2, price2, time3, price3);
}
bool ObjectDelete(const string& name) { return ObjectDelete(0, name); }
int ObjectFind(const string& name) { return ObjectFind(0, name); }
// Text, and the font size, font and colour when given.
bool ObjectSetText(const string& name, const string& text, int font_size, const string& font, color text_color) {
    ChartObject* o = Changing(name);
    if (!o) return false;
    o->strings[OBJPROP_TEXT] = text.str();
    if (font_size > 0) o->integers[OBJPROP_FONTSIZE] = font_size;
    if (!font.str().empty()) o->strings[OBJPROP_FONT] = font.str();
    if (static_cast<int>(text_color) >= 0) o->integers[OBJPROP_COLOR] = static_cast<int>(text_color);
    return true;
}
#endif
bool ObjectDelete(long_t, const string& name) {
    ChartObject* o = FindObject(name);
    if (!o) return false;
    if (o->reported) TheMarket().deletedObjects.push_back(name.str());
    Objects().erase(name.str());
    return true;
}
int ObjectFind(long_t, const string& name) {
    ChartObject* o = FindObject(name);
    return o ? o->window : -1;
}
int ObjectsTotal(long_t, int sub_window, int type) {
    int n = 0;
    for (const auto& [name, o] : Objects())
        n += (sub_window < 0 || o.window == sub_window) && (type < 0 || o.type == type) ? 1 : 0;
    return n;
}
int ObjectsDeleteAll(long_t chart, int sub_window, int type) {
    return ObjectsDeleteAll(chart, string(""), sub_window, type);
}
int ObjectsDeleteAll(long_t, const string& prefix, int sub_window, int type) {
    int n = 0;
    for (auto it = Objects().begin(); it != Objects().end();) {
        const bool match = it->first.rfind(prefix.str(), 0) == 0 &&
                           (sub_window < 0 || it->second.window == sub_window) &&
                           (type < 0 || it->second.type == type);
        if (!match) {
            ++it;
            continue;
        }
        if (it->second.reported) TheMarket().deletedObjects.push_back(it->first);
        it = Objects().erase(it);
        ++n;
    }
    return n;
}
string ObjectName(long_t, int pos, int sub_window, int type) {
    int n = 0;
    for (const auto& [name, o] : Objects()) {
        if ((sub_window >= 0 && o.window != sub_window) || (type >= 0 && o.type != type)) continue;
        if (n++ == pos) return string(name);
    }
    return string();
}
bool ObjectSetInteger(long_t, const string& name, ENUM_OBJECT_PROPERTY_INTEGER prop, long_t value) {
    ChartObject* o = Changing(name);
    if (!o) return false;
    if (prop == OBJPROP_TIME) {
        o->times[0] = value;
        return true;
    }
    o->integers[prop] = value;
    return true;
}
bool ObjectSetInteger(long_t chart, const string& name, ENUM_OBJECT_PROPERTY_INTEGER prop, int, long_t value) {
    return ObjectSetInteger(chart, name, prop, value);
}
bool ObjectSetDouble(long_t, const string& name, ENUM_OBJECT_PROPERTY_DOUBLE prop, double value) {
    ChartObject* o = Changing(name);
    if (!o) return false;
    if (prop == OBJPROP_PRICE) {
        o->prices[0] = value;
        return true;
    }
    o->doubles[prop] = value;
    return true;
}
bool ObjectSetDouble(long_t chart, const string& name, ENUM_OBJECT_PROPERTY_DOUBLE prop, int, double value) {
    return ObjectSetDouble(chart, name, prop, value);
}
bool ObjectSetString(long_t, const string& name, ENUM_OBJECT_PROPERTY_STRING prop, const string& value) {
    ChartObject* o = Changing(name);
    if (!o) return false;
    o->strings[prop] = value.str();
    return true;
}
long_t ObjectGetInteger(long_t, const string& name, ENUM_OBJECT_PROPERTY_INTEGER prop, int) {
    ChartObject* o = FindObject(name);
    if (!o) return 0;
    if (prop == OBJPROP_TYPE) return o->type;
    if (prop == OBJPROP_TIME) return o->times.empty() ? 0 : o->times[0];
    auto it = o->integers.find(prop);
    return it == o->integers.end() ? 0 : it->second;
}
double ObjectGetDouble(long_t, const string& name, ENUM_OBJECT_PROPERTY_DOUBLE prop, int) {
    ChartObject* o = FindObject(name);
    if (!o) return 0.0;
    if (prop == OBJPROP_PRICE) return o->prices.empty() ? 0.0 : o->prices[0];
    auto it = o->doubles.find(prop);
    return it == o->doubles.end() ? 0.0 : it->second;
}
string ObjectGetString(long_t, const string& name, ENUM_OBJECT_PROPERTY_STRING prop, int) {
    ChartObject* o = FindObject(name);
    if (!o) return string();
    if (prop == OBJPROP_NAME) return name;
    auto it = o->strings.find(prop);
    return it == o->strings.end() ? string() : string(it->second);
}

}  // namespace mql
