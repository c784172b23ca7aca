class ExtendedFurther extends Extended {
    var test = "ExtendedFurther";

    function ExtendedFurther() {
        super();
        trace("// ExtendedFurther");
        trace(this.test);
        trace("// super.__proto__ === Base.prototype");
        trace(super.__proto__ === Base.prototype);
    }

    function test_method() {
        super.test_method();
        trace("// ExtendedFurther.test_method");
        trace(this.test);
        trace("// super.__proto__ === Base.prototype");
        trace(super.__proto__ === Base.prototype);
    }

    function get test_property() {
        var tp = super.__get__test_property();
        trace("// ExtendedFurther.test_property (get)");
        trace(this.test);
        trace("// super.__proto__ === Base.prototype");
        trace(super.__proto__ === Base.prototype);
        return tp;
    }

    function set test_property(val) {
        super.__set__test_property(val);
        trace("// ExtendedFurther.test_property (set)");
        trace(this.test);
        trace("// super.__proto__ === Base.prototype");
        trace(super.__proto__ === Base.prototype);
    }
}
