class com.site.Garbled {
    function f() {
        var x = ;
    }
}
