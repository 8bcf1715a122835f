// The part of the module written in Python (python/qvr2000_extras.py): the
// version, the reprs of the table views, the units of the results' table and
// the plots. Its text is compiled in and run in the module's namespace, so
// the module stays one file and its classes stay where pickle finds them.
#include "python/bindings.h"
#include "python/qvr2000_extras.h"

#include <pybind11/eval.h>

namespace qvr::python {

void AddPythonExtras(py::module_& m) {
    py::exec(ExtrasSource, m.attr("__dict__"));
}

}  // namespace qvr::python
