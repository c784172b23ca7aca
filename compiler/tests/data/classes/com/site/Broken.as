class com.site.Broken {
    var count:Number;
    function Broken() {
        count = "none";
    }
}
