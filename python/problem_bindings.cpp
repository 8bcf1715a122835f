// qvr2000.Problem and the views of its tables; every write goes through the editors' rules of model/edits.
#include "python/bindings.h"

#include "model/datafile.h"
#include "model/numbers.h"
#include "model/problem_bytes.h"
#include "results/min_length.h"

#include <pybind11/stl.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

namespace qvr::python {

namespace {

// The bytes of a pickled problem start with this, so a state of another
// layout (another version of the module) is refused instead of misread.
constexpr std::string_view PickleTag = "qvr2000.ProblemData.1";
static_assert(std::is_trivially_copyable_v<ProblemData>, "a problem is pickled as its bytes");

std::string PathText(const py::object& path) {
    return py::str(py::module_::import("os").attr("fspath")(path)).cast<std::string>();
}

[[noreturn]] void RaiseDatafileError(const std::string& message, const std::string& path) {
    py::dict attributes;
    attributes["path"] = path.empty() ? py::object(py::none()) : py::object(py::str(path));
    Raise(ModuleErrors().datafile, message, attributes);
}

// A problem read from the bytes of a datafile over a new problem, as the
// program reads a file it opens after a fresh start.
ProblemPtr FromBytes(std::string_view bytes, const std::string& path) {
    ProblemPtr problem = NewProblem();
    const ReadResult read = ReadProblemText(bytes, *problem->data);
    if (!read.ok) RaiseDatafileError(read.message, path);
    return problem;
}

// An index checked against the part of a table in use.
int Checked(long long index, int low, int high, const char* what) {
    if (index < low || index > high)
        throw py::index_error(Concat(what, " ", Int(index), " lies outside ", Int(low), "..", Int(high)));
    return static_cast<int>(index);
}

int LastStep(const ProblemPtr& p) {
    return p->data->General.NT;
}
int LastLayer(const ProblemPtr& p) {
    return p->data->General.NL;
}

Side SideOf(const py::handle& key) {
    if (py::isinstance<Side>(key)) return key.cast<Side>();
    if (py::isinstance<py::str>(key)) {
        std::string name = key.cast<std::string>();
        for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (name == "left") return Side::Left;
        if (name == "right") return Side::Right;
        throw py::index_error("a side is \"left\" or \"right\", not \"" + key.cast<std::string>() + "\"");
    }
    if (!py::isinstance<py::int_>(key))
        throw py::type_error("a side is 0 or \"left\", 1 or \"right\", or a qvr2000.Side");
    return static_cast<Side>(Checked(key.cast<long long>(), 0, 1, "side"));
}

// The views. Each holds the problem and its indices, and checks the indices
// against the counts in use at every access, since NL and NT may change
// while a view is kept.
struct GeneralView {
    ProblemPtr p;
};

struct LayerView {
    ProblemPtr p;
    Side side;
    int step;
    int layer;
    ProblemData& Data() const {
        (void)Checked(step, 0, LastStep(p), "step");
        (void)Checked(layer, 1, LastLayer(p), "layer");
        return *p->data;
    }
};
struct StepLayers {
    ProblemPtr p;
    Side side;
    int step;
    static constexpr const char* What = "layer";
    std::pair<int, int> Range() const { return {1, LastLayer(p)}; }
    LayerView At(int layer) const {
        (void)Checked(step, 0, LastStep(p), "step");
        return {p, side, step, layer};
    }
};
struct SideLayers {
    ProblemPtr p;
    Side side;
    static constexpr const char* What = "step";
    std::pair<int, int> Range() const { return {0, LastStep(p)}; }
    StepLayers At(int step) const { return {p, side, step}; }
};
struct LayerTable {
    ProblemPtr p;
};

struct AnchorView {
    ProblemPtr p;
    int step;
    int point;
    ProblemData& Data() const {
        (void)Checked(step, 0, LastStep(p), "step");
        (void)Checked(point, 0, LastLayer(p), "point");
        return *p->data;
    }
    const AnchorEntry& Entry() const { return Data().Anchors[step][point]; }
};
struct StepAnchors {
    ProblemPtr p;
    int step;
    static constexpr const char* What = "point";
    std::pair<int, int> Range() const { return {0, LastLayer(p)}; }
    AnchorView At(int point) const {
        (void)Checked(step, 0, LastStep(p), "step");
        return {p, step, point};
    }
};
struct AnchorTable {
    ProblemPtr p;
    static constexpr const char* What = "step";
    std::pair<int, int> Range() const { return {0, LastStep(p)}; }
    StepAnchors At(int step) const { return {p, step}; }
};

struct AxialView {
    ProblemPtr p;
    int step;
    const AxialEntry& Entry() const { return p->data->Axial[Checked(step, 0, LastStep(p), "step")]; }
};
struct AxialTable {
    ProblemPtr p;
    static constexpr const char* What = "step";
    std::pair<int, int> Range() const { return {0, LastStep(p)}; }
    AxialView At(int step) const { return {p, step}; }
};

struct ProfileView {
    ProblemPtr p;
    int profile;
    const Profile& Entry() const { return p->data->Profiles[profile]; }
};
struct ProfileTable {
    ProblemPtr p;
    static constexpr const char* What = "profile";
    std::pair<int, int> Range() const { return {1, MaxProfiles}; }
    ProfileView At(int profile) const { return {p, profile}; }
};

// len(), [index] and iteration over the indices in use, which need not
// start at 0 (layers and profiles count from 1, as everywhere in QVR2000).
template <class Table> void BindSequence(py::class_<Table>& cls) {
    cls.def(
        "__len__",
        [](const Table& t) {
            const auto [low, high] = t.Range();
            return high - low + 1;
        },
        "How many entries are in use.");
    cls.def(
        "__getitem__",
        [](const Table& t, long long index) {
            const auto [low, high] = t.Range();
            return t.At(Checked(index, low, high, Table::What));
        },
        py::arg("index"), "The entry of that number; IndexError outside the entries in use.");
    cls.def(
        "__iter__",
        [](const Table& t) {
            py::list items;
            const auto [low, high] = t.Range();
            for (int k = low; k <= high; ++k) items.append(py::cast(t.At(k)));
            return py::iter(items);
        },
        "The entries in use, in order of their numbers.");
}

struct PropertyInfo {
    const char* name;
    const char* doc;
};
// One read-write property per value of a record: read through get, written
// through the editors' rule set (which raises ValueError when it refuses).
template <class View, class Which, std::size_t N>
void BindValues(py::class_<View>& cls, const std::pair<Which, PropertyInfo> (&values)[N],
                double (*get)(const View&, std::type_identity_t<Which>),
                EditResult (*set)(const View&, std::type_identity_t<Which>, double)) {
    for (const auto& entry : values) {
        // Named copies, not structured bindings: a lambda may not capture those before C++20 in clang.
        const Which which = entry.first;
        const PropertyInfo& info = entry.second;
        cls.def_property(
            info.name, [get, which](const View& v) { return get(v, which); },
            [set, which](const View& v, double value) { Require(set(v, which, value)); }, info.doc);
    }
}

constexpr PropertyInfo LayerProperties[PropertyCount] = {
    {"Wd", "Unit weight in dry condition, kN/m3. Below 0.001 the layer is excavated: the excavation rule "
           "replaces it by water (Ws 10, Cap q c 0, Ka Kp Kn 1, Dw 1)."},
    {"Ws", "Unit weight in saturated condition, kN/m3."},
    {"Zw", "Depth of the phreatic level below the top of the wall, m."},
    {"Cap", "Thickness of the capillary zone above the phreatic level, m."},
    {"q", "Surcharge on this layer and on all layers below it, kPa."},
    {"c", "Cohesion, kPa."},
    {"Ka", "Coefficient of active lateral stress. Kp and Kn are not clamped again when Ka changes."},
    {"Kp", "Coefficient of passive lateral stress; an entry below Ka is raised to Ka."},
    {"Kn", "Coefficient of neutral lateral stress; an entry is brought within Ka..Kp."},
    {"Dw", "Stroke: displacement between the active and the passive state, m."},
};

constexpr const char* LayerWriteRule =
    "\n\nAn entry must not be negative. Written in step 0 it goes to both sides and every step 0..NT; "
    "written in a later step it goes to that step and every later one of the view's side. Each step then "
    "keeps Ka <= Kn <= Kp and the excavation rule.";

void BindGeneral(py::module_& m) {
    py::class_<GeneralView> cls(m, "GeneralData", "The general data of a problem (problem.general).");
    auto text = [&](const char* name, GeneralText which, const char* doc) {
        cls.def_property(
            name,
            [which](const GeneralView& v) {
                const GeneralData& g = v.p->data->General;
                return std::string(which == GeneralText::LicensedUser ? g.LicensedUser.view()
                                   : which == GeneralText::FileName   ? g.FileName.view()
                                                                      : g.ProblemName.view());
            },
            [which](GeneralView& v, const std::string& value) {
                Require(EditGeneralText(*v.p->data, which, value));
            },
            doc);
    };
    text("licensed_user", GeneralText::LicensedUser,
         "Identification of the user, printed on all output (40 characters; the datafile's is not read).");
    text("file_name", GeneralText::FileName,
         "Bare name of the datafile; the output datafiles are named after it (NAME.1, NAME.2, ...).");
    text("problem_name", GeneralText::ProblemName, "Identification of the problem, printed on all output.");
    cls.def_property(
        "length", [](const GeneralView& v) { return v.p->data->General.Length; },
        [](GeneralView& v, double value) { Require(EditWallLength(*v.p->data, value)); },
        "Length of the wall in m. Setting it moves the bottom Z[NL] of the deepest layer there, as the "
        "minimum-length search does, so compute() takes the new length; ValueError where that layer would "
        "vanish (a length not below its top).");
    auto count = [&](const char* name, GeneralCount which, const char* doc) {
        cls.def_property(
            name,
            [which](const GeneralView& v) {
                const GeneralData& g = v.p->data->General;
                const int counts[] = {g.NN, g.NL, g.NT, g.NP};
                return counts[static_cast<int>(which)];
            },
            [which](GeneralView& v, long long value) { Require(EditCount(*v.p->data, which, value)); }, doc);
    };
    count("NN", GeneralCount::NN,
          "Number of elements of the wall; an entry is brought within 10..1000 and to at least 2 NL.");
    count("NL", GeneralCount::NL,
          "Number of layers; an entry is brought within 1..20 and NN / 2. Each newly used layer is 1 m "
          "thick; the layers out of use keep their properties.");
    count("NT", GeneralCount::NT, "Number of loading steps after step 0; at most 20.");
    count("NP", GeneralCount::NP, "Number of the catalogue's profile the wall is made of; at most 20.");
    cls.def_property_readonly(
        "version", [](const GeneralView& v) { return v.p->data->General.Version; },
        "Version number written into the datafile (2004).");
    cls.def("__repr__", [](const GeneralView& v) {
        const GeneralData& g = v.p->data->General;
        return Concat("GeneralData(problem_name='", g.ProblemName.view(), "', file_name='", g.FileName.view(),
                      "', length=", Fixed(g.Length, 0, 3), ", NN=", Int(g.NN), ", NL=", Int(g.NL),
                      ", NT=", Int(g.NT), ", NP=", Int(g.NP), ")");
    });
}

// One layer on one side in one step: its properties, thickness and name.
void BindLayer(py::module_& m) {
    py::class_<LayerView> layer(
        m, "Layer", "One layer on one side in one loading step (problem.layers[side][step][layer]).");
    for (int k = 0; k < PropertyCount; ++k) {
        const auto prop = static_cast<Property>(k);
        layer.def_property(
            LayerProperties[k].name,
            [prop](const LayerView& v) { return v.Data().Value(v.side, v.step, v.layer, prop); },
            [prop](LayerView& v, double value) {
                Require(EditLayerProperty(v.Data(), v.side, v.step, v.layer, prop, value));
            },
            Concat(LayerProperties[k].doc, LayerWriteRule).c_str());
    }
    layer.def_property(
        "H", [](const LayerView& v) { return v.Data().Geometry.H[v.layer]; },
        [](LayerView& v, double value) { Require(EditThickness(v.Data(), v.side, v.step, v.layer, value)); },
        "Thickness of the layer, m (the same in every step and on both sides). It can be changed in the "
        "initial state (step 0) only; a later step takes a difference of at most 0.001 m. The deeper "
        "boundary points move with it, and the wall's length follows.");
    layer.def_property(
        "name", [](const LayerView& v) { return v.Data().SoilName[v.layer].str(); },
        [](LayerView& v, const std::string& value) {
            Require(EditSoilName(v.Data(), v.step, v.layer, value));
        },
        "Name of the soil (20 characters kept; not stored in the datafile). Changed in step 0 only.");
    layer.def_property_readonly(
        "top", [](const LayerView& v) { return v.Data().Geometry.Z[v.layer - 1]; }, "Depth of the top, m.");
    layer.def_property_readonly(
        "bottom", [](const LayerView& v) { return v.Data().Geometry.Z[v.layer]; }, "Depth of the bottom, m.");
    layer.def_property_readonly(
        "side", [](const LayerView& v) { return v.side; }, "The side of the wall.");
    layer.def_property_readonly(
        "step", [](const LayerView& v) { return v.step; }, "The loading step, 0..NT.");
    layer.def_property_readonly(
        "layer", [](const LayerView& v) { return v.layer; }, "The layer, 1..NL.");
    layer.def(
        "as_dict",
        [](const LayerView& v) {
            py::dict values;
            const ProblemData& data = v.Data();
            for (int k = 0; k < PropertyCount; ++k)
                values[LayerProperties[k].name] =
                    data.Value(v.side, v.step, v.layer, static_cast<Property>(k));
            return values;
        },
        "The ten properties Wd .. Dw as a dict.");
    layer.def("__repr__", [](const LayerView& v) {
        const ProblemData& data = v.Data();
        std::string text = Concat("Layer(side=", v.side == Side::Left ? "left" : "right",
                                  ", step=", Int(v.step), ", layer=", Int(v.layer));
        for (int k = 0; k < PropertyCount; ++k)
            text += Concat(", ", LayerProperties[k].name, "=",
                           Fixed(data.Value(v.side, v.step, v.layer, static_cast<Property>(k)), 0, 3));
        return text + ")";
    });
}

void BindLayers(py::module_& m) {
    BindLayer(m);
    py::class_<StepLayers> step(m, "StepLayers", "The layers 1..NL of one side in one step.");
    BindSequence(step);
    py::class_<SideLayers> side(m, "SideLayers", "The steps 0..NT of one side: side_layers[step][layer].");
    BindSequence(side);
    py::class_<LayerTable> table(m, "LayerTable",
                                 "The soil layers: layers[side][step][layer], side 0 or \"left\", 1 or "
                                 "\"right\" (or qvr2000.Side), step 0..NT, layer 1..NL.");
    table.def("__len__", [](const LayerTable&) { return SideCount; });
    table.def(
        "__getitem__",
        [](const LayerTable& t, const py::object& key) {
            return SideLayers{t.p, SideOf(key)};
        },
        py::arg("side"));
    table.def("__iter__", [](const LayerTable& t) {
        py::list sides;
        sides.append(py::cast(SideLayers{t.p, Side::Left}));
        sides.append(py::cast(SideLayers{t.p, Side::Right}));
        return py::iter(sides);
    });
}

void BindAnchorsAndAxial(py::module_& m) {
    py::class_<AnchorView> anchor(
        m, "Anchor",
        "The given force and the anchor of one boundary point in one step "
        "(problem.anchors[step][point]; point 0 is the top of the wall, point j the "
        "bottom of layer j).\n\nA value written in a step goes to that step and every "
        "later one up to step 20.");
    const std::pair<AnchorValue, PropertyInfo> values[] = {
        {AnchorValue::Fx, {"Fx", "Given lateral force at the point, kN/m, positive to the right."}},
        {AnchorValue::Fa, {"Fa", "Maximum force of the anchor, kN/m; must not be negative."}},
        {AnchorValue::Dw,
         {"Dw", "Displacement giving the maximum anchor force, m: positive for an anchor on the left side, "
                "negative for one on the right (the datafile's column Fw)."}},
    };
    BindValues<AnchorView>(
        anchor, values,
        [](const AnchorView& v, AnchorValue which) {
            const AnchorEntry& a = v.Entry();
            return which == AnchorValue::Fx ? a.Fx : which == AnchorValue::Fa ? a.Fa : a.Dw;
        },
        [](const AnchorView& v, AnchorValue which, double value) {
            return EditAnchor(v.Data(), v.step, v.point, which, value);
        });
    anchor.def("__repr__", [](const AnchorView& v) {
        const AnchorEntry& a = v.Entry();
        return Concat("Anchor(step=", Int(v.step), ", point=", Int(v.point), ", Fx=", Fixed(a.Fx, 0, 3),
                      ", Fa=", Fixed(a.Fa, 0, 3), ", Dw=", Fixed(a.Dw, 0, 3), ")");
    });
    py::class_<StepAnchors> step(m, "StepAnchors", "The points 0..NL of one step.");
    BindSequence(step);
    py::class_<AnchorTable> table(m, "AnchorTable", "Anchors and lateral forces: anchors[step][point].");
    BindSequence(table);

    py::class_<AxialView> axial(m, "Axial",
                                "The axial forces and the top moment of one step (problem.axial[step]); a "
                                "value written changes that step only.");
    const std::pair<AxialValue, PropertyInfo> axialValues[] = {
        {AxialValue::NA, {"NA", "Axial force at the top of the wall, kN/m, positive for tension."}},
        {AxialValue::NB, {"NB", "Axial force at the bottom of the wall, kN/m, positive for tension."}},
        {AxialValue::MA, {"MA", "Moment at the top of the wall, kNm/m, positive clockwise."}},
    };
    BindValues<AxialView>(
        axial, axialValues,
        [](const AxialView& v, AxialValue which) {
            const AxialEntry& a = v.Entry();
            return which == AxialValue::NA ? a.NA : which == AxialValue::NB ? a.NB : a.MA;
        },
        [](const AxialView& v, AxialValue which, double value) {
            return EditAxial(*v.p->data, v.step, which, value);
        });
    axial.def("__repr__", [](const AxialView& v) {
        const AxialEntry& a = v.Entry();
        return Concat("Axial(step=", Int(v.step), ", NA=", Fixed(a.NA, 0, 3), ", NB=", Fixed(a.NB, 0, 3),
                      ", MA=", Fixed(a.MA, 0, 3), ")");
    });
    py::class_<AxialTable> table2(m, "AxialTable", "Axial forces and top moment: axial[step], step 0..NT.");
    BindSequence(table2);
}

void BindProfiles(py::module_& m) {
    py::class_<ProfileView> profile(
        m, "Profile",
        "One profile of the catalogue (problem.profiles[n], n = 1..20). EI = 10^6 E "
        "A i^2 is kept: writing E or i sets EI, writing EI or Area sets i. A value "
        "must not be negative.");
    const std::pair<ProfileValue, PropertyInfo> values[] = {
        {ProfileValue::Area, {"Area", "Area of the cross section per m of wall, m2/m."}},
        {ProfileValue::Weight, {"Weight", "Unit weight of the material, kN/m3."}},
        {ProfileValue::E, {"E", "Modulus of elasticity, GN/m2."}},
        {ProfileValue::t, {"t", "Height of the cross section, m (h in the catalogue window)."}},
        {ProfileValue::i, {"i", "Radius of inertia, m."}},
        {ProfileValue::EI, {"EI", "Flexural rigidity per m of wall, kNm2/m."}},
    };
    BindValues<ProfileView>(
        profile, values,
        [](const ProfileView& v, ProfileValue which) {
            const Profile& pr = v.Entry();
            const double fields[] = {pr.Area, pr.Weight, pr.E, pr.t, pr.i, pr.EI};
            return fields[static_cast<int>(which)];
        },
        [](const ProfileView& v, ProfileValue which, double value) {
            return EditProfileValue(*v.p->data, v.profile, which, value);
        });
    profile.def_property(
        "name", [](const ProfileView& v) { return v.Entry().ProfileName.str(); },
        [](ProfileView& v, const std::string& value) {
            Require(EditProfileName(*v.p->data, v.profile, value));
        },
        "Name of the profile (20 characters kept; no comma).");
    profile.def("__repr__", [](const ProfileView& v) {
        const Profile& pr = v.Entry();
        return Concat("Profile(", Int(v.profile), ", name='", pr.ProfileName.view(),
                      "', Area=", Fixed(pr.Area, 0, 6), ", E=", Fixed(pr.E, 0, 3), ", i=", Fixed(pr.i, 0, 6),
                      ", EI=", Fixed(pr.EI, 0, 1), ")");
    });
    py::class_<ProfileTable> table(m, "ProfileTable",
                                   "The catalogue of 20 profiles: profiles[n], n = 1..20.");
    BindSequence(table);
}

py::bytes PickleState(const Problem& p) {
    return py::bytes(std::string(PickleTag) + ProblemBytes(*p.data));
}

ProblemPtr FromPickleState(const py::bytes& bytes) {
    const std::string state = bytes;
    if (state.size() != PickleTag.size() + sizeof(ProblemData) ||
        state.compare(0, PickleTag.size(), PickleTag) != 0)
        throw py::value_error("not the pickled state of a problem of this version of qvr2000");
    // The bytes may come from anywhere: every flag, choice, count and text is
    // checked before the problem is handed out, so nothing indexes by them.
    auto p = std::make_shared<Problem>();
    if (const ReadResult check = ProblemFromBytes(std::string_view(state).substr(PickleTag.size()), *p->data);
        !check.ok)
        throw py::value_error(Concat("not the pickled state of a sound problem: ", check.message));
    return p;
}

ProblemPtr CopyOf(const Problem& p) {
    auto copy = std::make_shared<Problem>();
    *copy->data = *p.data;
    return copy;
}

}  // namespace

ProblemPtr NewProblem() {
    auto p = std::make_shared<Problem>();
    p->data = StartupProblem();
    return p;
}

namespace {

using ProblemClass = py::class_<Problem, ProblemPtr>;

// New, open, read from text, write, save, copy, pickle and compare.
void BindProblemFiles(ProblemClass& cls) {
    cls.def(py::init(&NewProblem), "The new problem of the program.");
    cls.def_static("new", &NewProblem, "The new problem of the program.");
    cls.def_static(
        "open",
        [](const py::object& path) {
            const std::string file = PathText(path);
            ProblemPtr problem = NewProblem();
            const ReadResult read = ReadProblemFile(file, *problem->data);
            if (!read.ok) RaiseDatafileError(read.message, file);
            return problem;
        },
        py::arg("path"),
        "Reads a problem datafile over a new problem. A file that is refused raises DatafileError with the "
        "reader's message; nothing of it is taken.");
    cls.def_static(
        "from_text",
        [](const py::object& text) {
            if (!py::isinstance<py::bytes>(text) && !py::isinstance<py::str>(text))
                throw py::type_error(Concat("from_text takes a str or bytes, not ", TypeName(text)));
            const std::string bytes = py::isinstance<py::bytes>(text) ? std::string(text.cast<py::bytes>())
                                                                      : text.cast<std::string>();
            return FromBytes(bytes, {});
        },
        py::arg("text"),
        "Reads a problem from the text (str or bytes) of a datafile, as open() reads a file.");
    cls.def(
        "to_text", [](const Problem& p) { return WriteProblemText(*p.data); },
        "The datafile of the problem as save() writes it (lines ended by CR LF).");
    cls.def(
        "save",
        [](Problem& p, const py::object& path) {
            const std::string file = PathText(path);
            if (BareFileName(file) == ReservedFileName)
                throw py::value_error("Filename 'New.qvr' reserved for initialization of new problems.\n\n"
                                      "Please use a different name.");
            const SaveOutcome saved = SaveProblem(*p.data, file, 0);
            if (saved.kind != SaveOutcome::Saved) {
                PyErr_SetString(PyExc_OSError, saved.message.c_str());
                throw py::error_already_set();
            }
        },
        py::arg("path"),
        "Writes the problem datafile, as the program's Save: file_name becomes the bare name of path, and "
        "the "
        "file is written through a temporary file, so a failure (OSError) leaves an existing file as it was. "
        "The name New.qvr is reserved for new problems (ValueError).");
    cls.def("copy", &CopyOf, "An independent copy of the problem.");
    cls.def("__copy__", &CopyOf);
    cls.def(
        "__deepcopy__", [](const Problem& p, const py::object&) { return CopyOf(p); }, py::arg("memo"));
    cls.def(py::pickle(&PickleState, &FromPickleState));
    cls.def("__eq__", [](const Problem& a, const Problem& b) { return *a.data == *b.data; });
}

// The tables: views that read and write the problem itself.
void BindProblemTables(ProblemClass& cls) {
    cls.def_property_readonly(
        "general", [](const ProblemPtr& p) { return GeneralView{p}; }, "The general data (GeneralData).");
    cls.def_property_readonly(
        "layers", [](const ProblemPtr& p) { return LayerTable{p}; },
        "The soil layers: layers[side][step][layer] (LayerTable).");
    cls.def_property_readonly(
        "anchors", [](const ProblemPtr& p) { return AnchorTable{p}; },
        "Anchors and lateral forces: anchors[step][point] (AnchorTable).");
    cls.def_property_readonly(
        "axial", [](const ProblemPtr& p) { return AxialTable{p}; },
        "Axial forces and top moment: axial[step] (AxialTable).");
    cls.def_property_readonly(
        "profiles", [](const ProblemPtr& p) { return ProfileTable{p}; },
        "The catalogue of profiles: profiles[n], n = 1..20 (ProfileTable).");
    cls.def_property_readonly(
        "Z",
        [](const Problem& p) {
            py::list depths;
            for (int k = 0; k <= p.data->General.NL; ++k) depths.append(p.data->Geometry.Z[k]);
            return py::tuple(depths);
        },
        "Depths Z[0..NL] of the boundary points, m (point j is the bottom of layer j).");
}

// The analyses, each on a copy of the problem, without the GIL.
void BindProblemAnalyses(ProblemClass& cls) {
    cls.def(
        "compute", [](const Problem& p) { return Compute(*p.data); },
        "Computes every loading step of a copy of the problem in memory and returns the Results; no file is "
        "written. A floating-point fault raises ComputationFault. The GIL is released meanwhile.");
    cls.def(
        "min_length", [](const Problem& p, double factor) { return MinimumLength(*p.data, factor); },
        py::arg("factor") = DefaultEmbedmentFactor,
        "The shortest wall that stands (every step converges without a fault), found by moving the foot of "
        "the wall, and the length with factor on the embedment below the deepest excavation: the figures of "
        "qvrtool min-length. The problem is not changed; the GIL is released meanwhile.");
    cls.def(
        "sensitivity",
        [](const Problem& p, double range, bool minimumLength, int threads, const py::dict& shift) {
            return Sensitivity(*p.data, range, minimumLength, threads, shift);
        },
        py::arg("range") = 0.1, py::arg("min_length") = false, py::arg("threads") = 0,
        py::arg("shift") = py::dict(),
        "The sensitivity study of qvrtool sensitivity: every parameter (Wd Ws c Ka Kp Kn Dw q of every "
        "layer, phi:L of every layer with phi' (a factor on tan phi', Ka Kp Kn recomputed), EI, and Fa:P "
        "and kA:P of each anchor) at 1 - range and 1 + range, and each of shift, "
        "{\"Zw:right\": 0.7, \"dig\": 0.3} (the water level of a side, the over-dig of the final "
        "excavation) at -D and +D m, with the change of the largest |M|, |w|, each anchor force and, with "
        "min_length, the shortest wall. threads 0 takes every core. The problem is not changed; Ctrl-C stops "
        "the study within a second and raises KeyboardInterrupt.");
    cls.def(
        "reliability",
        [](const Problem& p, long long samples, unsigned long long seed, const py::dict& cov,
           const py::dict& sd, const std::string& distribution, std::optional<double> momentCapacity,
           std::optional<double> maxDisplacement, std::optional<double> anchorCapacity, int threads,
           std::optional<std::pair<int, int>> shard) {
            return Reliability(*p.data, samples, seed, cov, sd, distribution, momentCapacity, maxDisplacement,
                               anchorCapacity, threads, shard);
        },
        py::arg("samples"), py::arg("seed") = 1, py::arg("cov") = py::dict(), py::arg("sd") = py::dict(),
        py::arg("distribution") = "normal", py::arg("moment_capacity") = py::none(),
        py::arg("max_displacement") = py::none(), py::arg("anchor_capacity") = py::none(),
        py::arg("threads") = 0, py::arg("shard") = py::none(),
        R"(The reliability study of qvrtool reliability: samples Monte Carlo samples of the parameters in
cov, {PARAM: coefficient of variation} with PARAM as "Kp" (every layer, one
factor), "Kp:2" (layer 2), "EI", "Fa:1" or "kA:1" (an anchor's yield force
or stiffness), "phi" or "phi:2" (a factor on tan phi' of the layers with
phi' in the design data, their Ka, Kp and Kn recomputed from the angle), in
the order of --cov options; a value (V, "lognormal") gives
that parameter a distribution of its own. sd, {"Zw:right": 0.3, "dig": 0.2},
moves a water level or the over-dig by a normal distance of that standard
deviation in m (drawn after cov). A normal factor at or below zero is drawn
again and counted; a coefficient of variation that would need that in more
than 1 % of the samples raises ValueError. Sample i draws
from a generator keyed by (seed, i), so the figures do not depend on threads
(0: every core) nor on shards: shard=(K, M) takes the samples i = K-1 (mod M),
and merge_reliability() sums the shard_text() of all M into the figures of one
run. The limit states are "does not stand" and, when given, |M| above
moment_capacity kNm/m, |w| above max_displacement m and an anchor force above
anchor_capacity kN/m. Ctrl-C stops the study within a second and raises
KeyboardInterrupt.)");
    cls.def(
        "design_length",
        [](const Problem& p, double beta, long long samples, unsigned long long seed, const py::dict& cov,
           const py::dict& sd, const std::string& distribution, const std::vector<double>& lengths,
           int threads, std::optional<std::pair<int, int>> shard, bool subset) {
            if (!subset)
                return DesignLength(*p.data, beta, samples, seed, cov, sd, distribution, lengths, threads,
                                    shard);
            if (shard)
                throw py::value_error("subset simulation runs its levels one after the other: no shards");
            return SubsetSimulation(*p.data,
                                    py::dict(py::arg("beta") = beta, py::arg("samples") = samples,
                                             py::arg("seed") = seed, py::arg("cov") = cov, py::arg("sd") = sd,
                                             py::arg("distribution") = distribution,
                                             py::arg("lengths") = lengths, py::arg("threads") = threads),
                                    true);
        },
        py::arg("beta") = 3.8, py::arg("samples") = 2000, py::arg("seed") = 1, py::arg("cov") = py::dict(),
        py::arg("sd") = py::dict(), py::arg("distribution") = "normal",
        py::arg("lengths") = std::vector<double>(), py::arg("threads") = 0, py::arg("shard") = py::none(),
        py::arg("subset") = false,
        R"(The shortest wall for a target reliability, as qvrtool reliability --design-length: each of
samples samples of cov and sd (as reliability() takes them) gets its own
shortest wall Lmin by the min-length search, which gives Pf(L) = P(Lmin > L)
and beta(L) for every length L at once, and the shortest wall for beta with
its 95 % interval. lengths are those of the table (to_dataframe(); default:
every 0.5 m over the shortest walls found). subset=True: by subset
simulation, samples a level, as a SubsetSimulation. Ctrl-C stops the study
within a second and raises KeyboardInterrupt.)");
    cls.def(
        "subset_simulation",
        [](const Problem& p, const py::kwargs& settings) {
            return SubsetSimulation(*p.data, settings, false);
        },
        R"(A subset simulation of the shortest wall to run level by level elsewhere (a Dask cluster):
the settings as design_length() takes them (beta, samples a level, seed,
cov, sd, distribution, lengths, threads of each task). While not done,
tasks() gives the level's tasks, qvr2000.run_subset_task(problem, settings,
task) computes one anywhere, and add() takes their results in order: the
figures are those of design_length(subset=True) bit for bit.)");
}

}  // namespace

void BindProblem(py::module_& m) {
    py::enum_<Side>(m, "Side", "The two sides of the wall.")
        .value("Left", Side::Left)
        .value("Right", Side::Right);
    BindGeneral(m);
    BindLayers(m);
    BindAnchorsAndAxial(m);
    BindProfiles(m);

    ProblemClass cls(m, "Problem",
                     R"(A sheet pile wall problem, as a datafile (*.qvr) holds it.

Problem() and Problem.new() give the new problem of the program (4 layers
of 1 m, the top 2 m excavated on the left after step 0, an anchor on the
right at point 1); Problem.open(path) reads a datafile over it.

The tables are views that read and write the problem itself:
    general              GeneralData: length, NN, NL, NT, NP, names
    layers[side][step][layer]   Layer: Wd Ws Zw Cap q c Ka Kp Kn Dw, H, name
    anchors[step][point] Anchor: Fx Fa Dw
    axial[step]          Axial: NA NB MA
    profiles[n]          Profile: Area Weight E t i EI, name
A write keeps the rules of the program's editors and raises ValueError with
the editor's message when it is refused; a refused write changes nothing.)");
    BindProblemFiles(cls);
    BindProblemTables(cls);
    BindProblemAnalyses(cls);
    cls.def("__repr__", [](const Problem& p) {
        const GeneralData& g = p.data->General;
        return Concat("<qvr2000.Problem '", g.ProblemName.view(), "' (", g.FileName.view(), "): length ",
                      Fixed(g.Length, 0, 3), " m, NL ", Int(g.NL), ", NT ", Int(g.NT), ">");
    });
}

}  // namespace qvr::python
