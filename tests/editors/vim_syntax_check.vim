" Opens fixtures/sample.nvx in Vim with file-type detection and syntax on, and checks its file
" type and the highlight group of each part listed below. Run by vim_syntax.sh, which sets
" g:sample and g:result; every failure is one line of g:result, and Vim ends with status 1.

let s:failures = []

" [line, pattern, highlight group]: the pattern's match (from its \zs) is the part; an empty
" group means no highlighting.
let s:expected = [
      \ [1, ';', 'Comment'],
      \ [1, 'program', 'Comment'],
      \ [2, 'CONSTANT', 'PreProc'],
      \ [2, 'limit', ''],
      \ [2, '3C', 'Number'],
      \ [3, 'start', 'Label'],
      \ [3, ':', ''],
      \ [3, 'LOAD', 'Statement'],
      \ [3, 's0', 'Identifier'],
      \ [3, '00', 'Number'],
      \ [3, 'clear', 'Comment'],
      \ [3, '1F', 'Comment'],
      \ [4, 'loop', 'Label'],
      \ [4, 'add', 'Statement'],
      \ [4, 'sF', 'Identifier'],
      \ [4, '0a', 'Number'],
      \ [5, 'SUB', 'Statement'],
      \ [5, 'limit', ''],
      \ [6, 'JUMP', 'Statement'],
      \ [6, 'NZ', 'Conditional'],
      \ [6, 'loop', ''],
      \ [7, 'OUTPUT', 'Statement'],
      \ [7, '(\zss1', 'Identifier'],
      \ [8, 'ENABLE', 'Statement'],
      \ [8, 'INTERRUPT', 'Statement'],
      \ [9, 'RETURNI', 'Statement'],
      \ [9, 'disable', 'Statement'],
      \ [10, 'ADDRESS', 'PreProc'],
      \ [10, '10', 'Number'],
      \ [11, 'LOAD', 'Statement'],
      \ [11, '05', 'Number'],
      \ [12, 'isr', 'Label'],
      \ [12, 'call', 'Statement'],
      \ [12, 'call \zsc', 'Conditional'],
      \ [12, 'start', ''],
      \ [13, 'return', 'Statement'],
      \ [14, 'jump', 'Statement'],
      \ [14, 'nc_label', ''],
      \ [15, 'address1', 'Label'],
      \ [15, 'RR', 'Statement'],
      \ [15, 's3', 'Identifier'],
      \ [16, 'OR', 'Statement'],
      \ [16, 'OR\zsG', ''],
      \ [17, 'ab', 'Label'],
      \ [17, ', \zsab', 'Number'],
      \ ]

" The standard group that the syntax item at the place is linked to ("" where there is none).
function s:GroupAt(line, column) abort
  let item = synIDattr(synID(a:line, a:column, 1), 'name')
  return item ==# '' ? '' : get(hlget(item)[0], 'linksto', item)
endfunction

function s:Check() abort
  if &filetype !=# 'nvx'
    call add(s:failures, 'file type is "' . &filetype . '", not "nvx"')
    return
  endif
  for [line, pattern, group] in s:expected
    let column = match(getline(line), '\C' . pattern) + 1
    if column == 0
      call add(s:failures, printf('line %d: no "%s" in the sample', line, pattern))
      continue
    endif
    let found = s:GroupAt(line, column)
    if found !=# group
      call add(s:failures, printf('line %d, "%s": group "%s", expected "%s"', line, pattern, found, group))
    endif
  endfor
endfunction

try
  filetype on
  syntax on
  execute 'edit' fnameescape(g:sample)
  call s:Check()
catch
  call add(s:failures, 'Vim error: ' . v:exception)
endtry
call writefile(s:failures, g:result)
if empty(s:failures)
  qall!
endif
cquit!
