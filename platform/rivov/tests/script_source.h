// Compiling RivovScript source in a test without a database: the module the compiler
// writes for it, or the compile error it reports.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/module_compiler.h"
#include "script/parser.h"

namespace rivov::script {

inline std::unique_ptr<ScriptModule> CompiledSource(const std::string& source, const UsedProcedures& used = {}) {
  ModuleDecl tree;
  CompileError error;
  std::unique_ptr<ScriptModule> module;
  EXPECT_TRUE(ParseModule(source, 1, &tree, &error) && CompileModule(tree, used, &module, &error))
      << "line " << error.line << ": " << error.text;
  return module;
}

// The error of a source that does not compile ("" when it compiles).
inline CompileError CompileFailure(const std::string& source) {
  ModuleDecl tree;
  CompileError error;
  std::unique_ptr<ScriptModule> module;
  if (ParseModule(source, 1, &tree, &error) && CompileModule(tree, {}, &module, &error)) return {};
  return error;
}

}  // namespace rivov::script
