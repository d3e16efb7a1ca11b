-- Run by neovim_lsp.sh in the buffer of prog.nvx, after the user's init.lua has attached nuvrals.
local result = assert(io.open(os.getenv("RESULT"), "w"))
local failed = false
local function check(condition, what)
  result:write((condition and "ok: " or "FAILED: ") .. what .. "\n")
  failed = failed or not condition
end
local function finish()
  result:write(failed and "some checks failed\n" or "all checks passed\n")
  result:close()
  vim.cmd(failed and "cquit 1" or "qall!")
end

check(vim.bo.filetype == "nvx", "the file type is nvx")
local arrived = vim.wait(15000, function() return #vim.diagnostic.get(0) >= 2 end, 50)
check(arrived, "the diagnostics arrive")
local diagnostics = vim.diagnostic.get(0)
table.sort(diagnostics, function(a, b) return a.lnum < b.lnum end)
if arrived then
  local label, undeclared = diagnostics[1], diagnostics[2]
  check(label.lnum == 0 and label.col == 0 and label.end_col == 7, "the faulty label covers its 7 bytes")
  check(label.severity == vim.diagnostic.severity.ERROR, "the faulty label is an error")
  check(label.message:find("contains illegal characters", 1, true) ~= nil, "the faulty label's message")
  check(undeclared.lnum == 2 and undeclared.col == 7 and undeclared.end_col == 14, "the undeclared label covers its word")
  check(undeclared.message:find("Label 'nowhere' used in Operand has not been declared", 1, true) == 1,
        "the undeclared label's message")
end

-- Go to the definition of loop from its use on line 4.
vim.api.nvim_win_set_cursor(0, { 4, 12 })
vim.lsp.buf.definition()
local jumped = vim.wait(10000, function() return vim.api.nvim_win_get_cursor(0)[1] == 2 end, 50)
check(jumped and vim.api.nvim_win_get_cursor(0)[2] == 0, "the definition is the label on line 2")

-- Rename it.
vim.lsp.buf.rename("again")
local renamed = vim.wait(10000, function()
  return vim.api.nvim_buf_get_lines(0, 1, 2, false)[1]:find("again", 1, true) ~= nil
end, 50)
local lines = vim.api.nvim_buf_get_lines(0, 0, -1, false)
check(renamed and lines[2] == "again: ADD s0, 01" and lines[4] == "  JUMP NZ, again", "the rename changes both places")
finish()
