" NVX assembly sources for the NUVRA processor.
autocmd BufRead,BufNewFile *.nvx setfiletype nvx
