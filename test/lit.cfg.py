# -*- Python -*-
import os

import lit.formats
from lit.llvm import llvm_config

config.name = "Kavra"
config.test_format = lit.formats.ShTest(not llvm_config.use_lit_shell)
config.suffixes = [".mlir"]
config.excludes = ["CMakeLists.txt", "lit.cfg.py", "lit.site.cfg.py", "consumer"]
config.test_source_root = os.path.dirname(__file__)
config.test_exec_root = os.path.join(config.kavra_obj_root, "test")

llvm_config.use_default_substitutions()
llvm_config.with_environment("PATH", config.llvm_tools_dir, append_path=True)
llvm_config.with_environment("PATH", config.kavra_tools_dir, append_path=True)
llvm_config.add_tool_substitutions(["kavra-opt"], [config.kavra_tools_dir])

# In the sanitizer build a report must abort (a signal), not merely exit
# non-zero: `not kavra-opt` would otherwise take a sanitizer report for the
# expected failure.
for var in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
    opts = os.environ.get(var, "")
    config.environment[var] = (opts + ":" if opts else "") + "abort_on_error=1"
