import com.site.Base;

class com.site.Ball extends Base {
    function Ball() {
        trace("Ball constructor for " + _name);
    }

    function describe():String {
        return "a ball, not " + super.describe();
    }
}
