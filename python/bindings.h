// What the parts of the module qvr2000 share: the problem object Python holds and the errors it raises.
#pragma once

#include "model/edits.h"
#include "model/problem.h"

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

namespace qvr::python {

namespace py = pybind11;

// The problem a Python object stands for. Views of its tables (a layer, an
// anchor, a profile) hold it by shared pointer, so a view outlives the name
// it was reached by.
struct Problem {
    std::unique_ptr<ProblemData> data = std::make_unique<ProblemData>();
};
using ProblemPtr = std::shared_ptr<Problem>;

// A problem with the values of a new one and the program's start-up anchors.
[[nodiscard]] ProblemPtr NewProblem();

// Raises ValueError with the editor's message when an edit was refused.
void Require(const EditResult& result);

// The Python exception types of the module, made by DefineErrors.
struct Errors {
    py::object datafile;     // qvr2000.DatafileError
    py::object computation;  // qvr2000.ComputationFault
};
[[nodiscard]] const Errors& ModuleErrors();
void DefineErrors(py::module_& m);

// Raises an exception of type with message and the given attributes.
[[noreturn]] void Raise(const py::object& type, const std::string& message, const py::dict& attributes);

// The computation of a copy of problem, as a qvr2000.Results; the GIL is
// released while it runs.
[[nodiscard]] py::object Compute(const ProblemData& problem);
// The shortest wall that stands, as a qvr2000.MinimumLength.
[[nodiscard]] py::object MinimumLength(const ProblemData& problem, double factor);

void BindResults(py::module_& m);
void BindProblem(py::module_& m);

}  // namespace qvr::python
