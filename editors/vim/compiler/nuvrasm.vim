" Vim compiler file
" Compiler:	nuvrasm, the assembler of the NUVRA processor
"
" :compiler nuvrasm, then :make, assembles the current file. The console on standard output is
" dropped; standard error holds one line per error or warning ("prog.nvx:12: error: ...") and
" notes that explain the line before them ("prog.nvx:12: note: ..."), which join that entry.
" The outputs go into Vim's current directory, as the assembler writes them.

if exists("current_compiler")
  finish
endif
let current_compiler = "nuvrasm"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

" The parentheses keep the console's redirection inside: :make appends its own 'shellpipe'
" (2>&1| tee, or |& tee for csh), which would otherwise send standard error after it.
CompilerSet makeprg=(nuvrasm\ %:S\ >/dev/null)

CompilerSet errorformat=
      \%E%f:%l:\ error:\ %m,
      \%W%f:%l:\ warning:\ %m,
      \%C%f:%l:\ note:\ %m

let &cpo = s:cpo_save
unlet s:cpo_save
