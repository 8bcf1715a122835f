"""Executes a notebook of examples/notebooks/ as a user's Jupyter would, and checks what it shows.

usage: run_notebook.py NOTEBOOK OUTPUT_FOLDER TEXT ...

Every cell must run without an error, every plot cell must show a picture,
and each TEXT must appear in some cell's output. The executed notebook is
written into OUTPUT_FOLDER (never beside the source). Exit status 77 (a
skipped test) when nbconvert or the Python kernel is not installed."""
import pathlib
import sys


def main(notebook, folder, texts):
    try:
        import nbformat
        from nbconvert.preprocessors import ExecutePreprocessor
        from jupyter_client.kernelspec import KernelSpecManager
        KernelSpecManager().get_kernel_spec("python3")
    except Exception as error:  # a missing package or kernel
        print(f"skipped: the notebook needs nbconvert and ipykernel ({error})")
        return 77
    notebook = pathlib.Path(notebook)
    nb = nbformat.read(notebook, as_version=4)
    ExecutePreprocessor(timeout=300, kernel_name="python3").preprocess(
        nb, {"metadata": {"path": str(notebook.parent)}})
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    nbformat.write(nb, folder / notebook.name)
    shown, pictures, plot_cells = [], 0, 0
    for cell in nb.cells:
        if cell.cell_type != "code":
            continue
        plot_cells += ".plot" in cell.source
        for output in cell.outputs:
            if output.output_type == "error":
                print(f"a cell failed: {output.ename}: {output.evalue}")
                return 1
            shown.append(output.get("text", "") + output.get("data", {}).get("text/plain", ""))
            pictures += "image/png" in output.get("data", {})
    missing = [t for t in texts if not any(t in s for s in shown)]
    if missing or pictures < plot_cells:
        print(f"missing from the outputs: {missing}; {pictures} pictures of {plot_cells} plot cells")
        return 1
    print(f"{notebook.name}: {len(nb.cells)} cells, {pictures} pictures, every expected figure shown")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
