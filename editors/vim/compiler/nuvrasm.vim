" Vim compiler file
" Compiler:	nuvrasm, the assembler of the NUVRA processor
"
" :compiler nuvrasm, then :make, assembles the current file quietly (no console on standard
" output); standard error holds one line per error or warning ("prog.nvx:12: error: ...") and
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

" "--" ends the options, so a file whose name begins with "-" is still the file.
CompilerSet makeprg=nuvrasm\ -q\ --\ %:S

CompilerSet errorformat=
      \%E%f:%l:\ error:\ %m,
      \%W%f:%l:\ warning:\ %m,
      \%C%f:%l:\ note:\ %m

let &cpo = s:cpo_save
unlet s:cpo_save
